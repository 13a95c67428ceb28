/*
 * Copies one customer's details out of the linked database into screen field texts, without
 * writing to either database. LinkedDatabase holds the connection open, so it must be alive and
 * ok() while ReadLinkedCustomer reads through that connection. The read then runs in a fixed
 * order: fetch the row, look for its identity numbers in the chosen company, and only then fill
 * the fields. The outcome travels in the status and message, database errors included.
 */
#include "customers/linkimport.h"
#include "core/db.h"
#include "core/format.h"
#include "core/settings.h"

LinkedDatabase::LinkedDatabase()
{
    // A blank setting leaves ok_ false with a reason in error_, and no connection is attempted.
    if (Sys.LinkDB.trimmed().isEmpty()) {
        error_ = QStringLiteral("the linked database is not set up");
        return;
    }
    ok_ = Db::open(ConnName::Linked, Sys.LinkDB.trimmed(), &error_);
}

LinkedDatabase::~LinkedDatabase()
{
    // The connection is closed by its name, not by a handle kept here, so two of these objects
    // alive together would share it and the first to go would close it. The check covers an object
    // whose opening failed.
    if (Db::isOpen(ConnName::Linked)) Db::close(ConnName::Linked);
}

namespace {
// CustAdd1 is the only address column here because it receives the whole joined address. A column
// added to this list must also be added to the SELECT in ReadLinkedCustomer, which spells its
// columns out.
const QStringList kBase{QStringLiteral("CustName"), QStringLiteral("CustNickName"), QStringLiteral("CustNIC"),
                        QStringLiteral("CustOIC"),  QStringLiteral("CustOthIC"),    QStringLiteral("CustAdd1"),
                        QStringLiteral("CustGender"), QStringLiteral("CustRace"),   QStringLiteral("CustComp"),
                        QStringLiteral("CustCompBiz"), QStringLiteral("CustCompPos"), QStringLiteral("CustCompIncome")};
const QStringList kContacts{QStringLiteral("CustTel1"),     QStringLiteral("CustTel2"),     QStringLiteral("CustFax"),
                            QStringLiteral("CustHP1"),      QStringLiteral("CustHP2"),      QStringLiteral("CustCompTel1"),
                            QStringLiteral("CustCompTel2"), QStringLiteral("CustCompFax")};
const QStringList kAddress{QStringLiteral("CustAdd1"),     QStringLiteral("CustAdd2"), QStringLiteral("CustAdd3"),
                           QStringLiteral("CustPostCode"), QStringLiteral("CustCity"), QStringLiteral("CustState")};
}

QStringList LinkedImportFields(bool withContacts)
{
    return withContacts ? kBase + kContacts : kBase;
}

QString LinkImportErrorMessage(const QString& description)
{
    return QStringLiteral("an error occur during import data") + description;
}

LinkedCustomerImport ReadLinkedCustomer(const QString& linkedCustId, const QString& compCode, const QString& contactsFlag,
                                        const QString& linkedConn)
{
    LinkedCustomerImport out;
    const bool contacts = contactsFlag == QLatin1String("1");
    QString sql = QStringLiteral("SELECT CustName,CustNickName,CustNIC,CustOIC,CustOthIC,CustAdd1,CustAdd2,CustAdd3,"
                                 "CustPostCode,CustCity,CustState,CustGender,CustRace,");
    // The text so far ends in a comma and CustComp follows, so the contact columns need their own
    // trailing comma to keep the list valid.
    if (contacts) sql += kContacts.join(',') + ',';
    sql += QStringLiteral("CustComp,CustCompBiz,CustCompPos,CustCompIncome FROM CustMast WHERE CustID = ?");
    try {
        const Recordset rs = OpenQuery(sql, {linkedCustId}, linkedConn);
        if (rs.isEmpty()) {
            out.status = LinkedCustomerImport::NotFound;
            out.message = QStringLiteral("Customer ID ") + linkedCustId + QStringLiteral(" not found");
            return out;
        }
        struct Check { const char* column; const char* label; };
        for (const Check& c : {Check{"CustNIC", "New IC"}, Check{"CustOIC", "Old IC"}, Check{"CustOthIC", "Other IC"}}) {
            const QString col = QString::fromLatin1(c.column);
            const QString number = rs.text(0, col);
            if (number.isEmpty()) continue;
            // This query names no connection, unlike the one above, so it runs on the default one.
            // Only the fixed column names from the table above are joined into the SQL; the number
            // and company are bound.
            const QString found = QueryValue(QStringLiteral("SELECT CustID FROM CustMast WHERE ") + col + QStringLiteral(" = ? AND ")
                                                 + col + QStringLiteral(" <> '' AND CompCode = ?"),
                                             {number, compCode});
            // The first number found ends the import while the fields are still empty, so a
            // refusal hands over no partial data.
            if (!found.isEmpty()) {
                out.status = LinkedCustomerImport::Refused;
                out.message = QStringLiteral("Customer ") + QString::fromLatin1(c.label)
                              + QStringLiteral(" exist, no double import allow");
                return out;
            }
        }
        QStringList address;
        for (const QString& col : kAddress) address << rs.text(0, col);
        for (const QString& f : LinkedImportFields(contacts)) {
            // Empty address parts are kept, so the text has five line breaks whatever is filled
            // in: "A", "", "", "50000", "B", "C" gives two blank lines after "A".
            if (f == QLatin1String("CustAdd1")) out.fields.insert(f, address.join(QStringLiteral("\r\n")));
            else if (f == QLatin1String("CustCompIncome")) out.fields.insert(f, FormatMoney(rs.value(0, f)));
            else out.fields.insert(f, rs.text(0, f));
        }
        out.status = LinkedCustomerImport::Imported;
    } catch (const DbError& e) {
        out.status = LinkedCustomerImport::Failed;
        out.message = LinkImportErrorMessage(e.text());
    }
    return out;
}
