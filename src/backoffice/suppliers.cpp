/*
 * Stores suppliers and their documents, and sends the documents on to the accounting tables.
 * Saving and posting are separate steps: SaveSupplierTrans commits a document and reports the type
 * it had before, and PostSupplierTrans takes that type to withdraw what an earlier type had
 * posted. Deletion runs the same way, with DeleteSupplierTrans returning the type that
 * UnpostSupplierTrans needs once the row is gone. The load, save and delete functions catch
 * DbError and hand its text back in the result, so a caller has to look at ok before trusting the
 * other fields.
 */
#include "backoffice/suppliers.h"
#include "acclink/postings.h"
#include "core/datecheck.h"
#include "core/db.h"
#include "core/sqltext.h"
#include "core/globals.h"
#include "core/numbering.h"
#include "core/prompts.h"
#include "core/settings.h"

namespace {
QString d(const QDate& x) { return x.isValid() ? x.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }
// An invalid date is bound as a null string, so the column becomes NULL instead of receiving an
// empty text.
QVariant dOrNull(const QDate& x) { return x.isValid() ? QVariant(d(x)) : QVariant(QMetaType::fromType<QString>()); }
// Creation stamps take the server's clock, so workstations with different clocks still stamp
// alike.
QString now() { return ServerNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// The supplier columns a save writes, shared by insert and update.
QStringList supplierColumns()
{
    // The order here must match supplierValues() position by position, because the SQL uses bare ?
    // placeholders. Adding a column to one list alone would shift the later values into the wrong
    // columns or leave the counts unequal.
    return {QStringLiteral("SuppName"), QStringLiteral("TrxDate"), QStringLiteral("Add1"), QStringLiteral("Add2"),
            QStringLiteral("Add3"), QStringLiteral("Add4"), QStringLiteral("Tel1"), QStringLiteral("Tel2"), QStringLiteral("Remark")};
}
QVariantList supplierValues(const Supplier& s)
{
    // SuppID, CompCode and UserID are left out on purpose: an update must not touch them, and the
    // insert appends them itself.
    return {s.SuppName, dOrNull(s.TrxDate), s.Add1, s.Add2, s.Add3, s.Add4, s.Tel1, s.Tel2, s.Remark};
}
QStringList transColumns()
{
    // Paired by position with transValues(), in the same way as the supplier lists. TransID,
    // SuppID and UserID are absent because an update leaves them alone.
    return {QStringLiteral("TrxDate"), QStringLiteral("LoanID"), QStringLiteral("CustID"), QStringLiteral("CompCode"),
            QStringLiteral("TransDesc"), QStringLiteral("TransType"), QStringLiteral("TransAmt")};
}
QVariantList transValues(const SupplierTransRow& r)
{
    return {dOrNull(r.TrxDate), r.LoanID, r.CustID, r.CompCode, r.TransDesc, r.TransType, r.TransAmt.toSql()};
}
QString sets(const QStringList& cols)
{
    // Builds the SET part of an update: the columns Add1 and Add2 give "Add1 = ?, Add2 = ?". The
    // column names go into the SQL as they are, so they must come from the fixed lists above and
    // not from input.
    QStringList s;
    for (const QString& c : cols) s << c + QStringLiteral(" = ?");
    return s.join(QStringLiteral(", "));
}SupplierTransRow transRow(const Recordset& rs, int i)
{
    // Reads by column name, so the query must select all ten columns; kTransSelect does. A NULL
    // date becomes an invalid QDate, which SaveSupplierTrans would refuse if the row were saved
    // back unchanged.
    SupplierTransRow r;
    r.TransID = rs.text(i, QStringLiteral("TransID"));
    r.SuppID = rs.text(i, QStringLiteral("SuppID"));
    r.LoanID = rs.text(i, QStringLiteral("LoanID"));
    r.CustID = rs.text(i, QStringLiteral("CustID"));
    r.CompCode = rs.text(i, QStringLiteral("CompCode"));
    r.TrxDate = rs.date(i, QStringLiteral("TrxDate")).value_or(QDate());
    r.TransDesc = rs.text(i, QStringLiteral("TransDesc"));
    r.TransType = rs.text(i, QStringLiteral("TransType"));
    r.TransAmt = rs.money(i, QStringLiteral("TransAmt"));
    r.UserID = rs.text(i, QStringLiteral("UserID"));
    return r;
}
// The trailing space matters: callers append their WHERE clause directly to this text.
const QString kTransSelect = QStringLiteral("SELECT TransID, SuppID, LoanID, CustID, CompCode, TrxDate, TransDesc, TransType, TransAmt, UserID FROM SupplierTrans ");
}

// An unknown ID is not an error: ok stays true and found stays false. With a database failure ok
// turns false and error holds the text, so callers have to tell the two cases apart.
SupplierLoad LoadSupplier(const QString& suppId)
{
    SupplierLoad out;
    BusyCursor busy;
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT SuppID, CompCode, SuppName, TrxDate, Add1, Add2, Add3, Add4, Tel1, Tel2, Remark, UserID "
                                                      "FROM SupplierMast WHERE SuppID = ?"), {suppId});
        if (rs.isEmpty()) return out;
        out.found = true;
        Supplier& s = out.supp;
        s.SuppID = rs.text(0, QStringLiteral("SuppID"));
        s.CompCode = rs.text(0, QStringLiteral("CompCode"));
        s.SuppName = rs.text(0, QStringLiteral("SuppName"));
        s.TrxDate = rs.date(0, QStringLiteral("TrxDate")).value_or(QDate());
        s.Add1 = rs.text(0, QStringLiteral("Add1"));
        s.Add2 = rs.text(0, QStringLiteral("Add2"));
        s.Add3 = rs.text(0, QStringLiteral("Add3"));
        s.Add4 = rs.text(0, QStringLiteral("Add4"));
        s.Tel1 = rs.text(0, QStringLiteral("Tel1"));
        s.Tel2 = rs.text(0, QStringLiteral("Tel2"));
        s.Remark = rs.text(0, QStringLiteral("Remark"));
        s.UserID = rs.text(0, QStringLiteral("UserID"));
    } catch (const DbError& e) {
        out.ok = false;
        out.error = e.text();
    }
    return out;
}

SupplierSave SaveSupplier(const Supplier& s)
{
    SupplierSave out;
    // The range check also fails for an invalid date, so the inner test merely picks the message:
    // no date at all, or a date outside the range.
    if (!IsTypedDateInRange(s.TrxDate)) {
        out.error = s.TrxDate.isValid() ? QStringLiteral("Invalid Date") : QStringLiteral("Date is require");
        return out;
    }
    BusyCursor busy;
    try {
        Transaction tx;
        QVariantList v = supplierValues(s);
        if (!s.SuppID.isEmpty()) {
            // The ID goes last because its placeholder, in the WHERE clause, follows those of the
            // SET list.
            v << s.SuppID;
            // No row updated means the supplier is no longer stored. The function then leaves
            // before the commit with missing set and error empty, so a caller that shows only
            // error would show nothing.
            if (Exec(QStringLiteral("UPDATE SupplierMast SET ") + sets(supplierColumns()) + QStringLiteral(" WHERE SuppID = ?"), v) == 0) {
                out.missing = true;
                return out;
            }
            out.SuppID = s.SuppID;
        } else {
            // The number is drawn while the transaction is open, so that it belongs to the same
            // unit of work as the insert that uses it.
            const QString id = NextDocumentNo(QStringLiteral("S"), s.CompCode, true);
            QStringList cols = supplierColumns();
            cols << QStringLiteral("SuppID") << QStringLiteral("CompCode") << QStringLiteral("UserID") << QStringLiteral("DateCreated");
            // These four values follow the order of the four columns appended just above. The
            // creator comes from the supplier record passed in, whereas a new document takes
            // CurrentUserID.
            v << id << s.CompCode << s.UserID << now();
            Exec(QStringLiteral("INSERT INTO SupplierMast (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + SqlPlaceholders(int(cols.size())) + QLatin1Char(')'), v);
            out.SuppID = id;
        }
        tx.commit();
        out.ok = true;
    } catch (const DbError& e) {
        out.error = e.text();
        // The ID may already be set when the commit throws. It is cleared so that a failed save
        // cannot hand out a number that was not stored.
        out.SuppID.clear();
    }
    return out;
}

// Positions are fixed: the name is second, the address lines are fifth to eighth, the telephones
// ninth and eleventh. The third, fourth, tenth and twelfth are sent empty and must stay as place
// holders. Longer texts are cut without notice, so a name of 90 characters arrives with its first
// 80; SuppID is passed uncut.
QStringList CreditorValues(const Supplier& s)
{
    return {s.SuppID, s.SuppName.left(80), QString(), QString(), s.Add1.left(40), s.Add2.left(40), s.Add3.left(40),
            s.Add4.left(40), s.Tel1.left(20), QString(), s.Tel2.left(20), QString()};
}

SupplierDelete DeleteSupplier(const QString& suppId)
{
    SupplierDelete out;
    BusyCursor busy;
    try {
        Transaction tx;
        // The document IDs have to be collected before the delete, since afterwards nothing links
        // them to the supplier.
        const Recordset rs = OpenQuery(QStringLiteral("SELECT TransID FROM SupplierTrans WHERE SuppID = ?"), {suppId});
        for (int i = 0; i < rs.rowCount(); ++i) out.transIds << rs.text(i, 0);
        Exec(QStringLiteral("DELETE FROM SupplierTrans WHERE SuppID = ?"), {suppId});
        // Documents go first and the supplier second, so a document is never left without its
        // supplier between the two steps. Deleting an ID that is not stored still ends with ok
        // true.
        Exec(QStringLiteral("DELETE FROM SupplierMast WHERE SuppID = ?"), {suppId});
        tx.commit();
        out.ok = true;
    } catch (const DbError& e) {
        out.error = e.text();
        // After a failure the documents are still stored, so their IDs must not be reported as
        // deleted.
        out.transIds.clear();
    }
    return out;
}

// These texts are stored and compared literally in CheckSupplierTransAmount, PostingTable and
// PostSupplierTrans. A new or renamed type has to be changed in those places too, or it would be
// treated as having nothing to post.
QStringList SupplierTransTypes() { return {QStringLiteral("Invoice"), QStringLiteral("Payment"), QStringLiteral("Credit Note")}; }

// An empty list can mean no documents, an empty supplier ID or a failed query. Only the error
// pointer tells the last case apart, and it is left untouched on success, so pass in an empty
// string.
QList<SupplierTransRow> SupplierTransList(const QString& suppId, QString* error)
{
    QList<SupplierTransRow> out;
    if (suppId.isEmpty()) return out;
    BusyCursor busy;
    try {
        const Recordset rs = OpenQuery(kTransSelect + QStringLiteral("WHERE SuppID = ? ORDER BY TransID"), {suppId});
        for (int i = 0; i < rs.rowCount(); ++i) out << transRow(rs, i);
    } catch (const DbError& e) {
        if (error) *error = e.text();
    }
    return out;
}

SupplierTransLoad LoadSupplierTrans(const QString& transId, const QString& suppId)
{
    SupplierTransLoad out;
    BusyCursor busy;
    try {
        const Recordset rs = OpenQuery(kTransSelect + QStringLiteral("WHERE TransID = ?"), {transId});
        if (rs.isEmpty()) return out;
        // The document exists but under another supplier: found stays false and the row stays
        // empty, so its details are not shown under the wrong supplier.
        if (rs.text(0, QStringLiteral("SuppID")) != suppId) {
            out.otherSupplier = true;
            return out;
        }
        out.found = true;
        out.row = transRow(rs, 0);
    } catch (const DbError& e) {
        out.ok = false;
        out.error = e.text();
    }
    return out;
}

// Invoices are kept positive, the other types negative, and zero is refused for all. So an Invoice
// of 100 passes, a Payment of 100 is refused and a Payment of -100 passes. PostSupplierTrans
// relies on these signs when it turns the amount round.
QString CheckSupplierTransAmount(const QString& type, const Money& amount)
{
    if (amount.isZero()) return QStringLiteral("Amount is required");
    if (type != QLatin1String("Invoice") && amount > Money())
        return QStringLiteral("Invalid amount, ") + type + QStringLiteral(" should be in negative amount");
    if (type == QLatin1String("Invoice") && amount < Money())
        return QStringLiteral("Invalid amount, ") + type + QStringLiteral(" cannot in negative amount");
    return {};
}

SupplierTransSave SaveSupplierTrans(const SupplierTransRow& r)
{
    SupplierTransSave out;
    if (!IsTypedDateInRange(r.TrxDate)) {
        out.error = r.TrxDate.isValid() ? QStringLiteral("Invalid Date") : QStringLiteral("Date is required");
        return out;
    }
    BusyCursor busy;
    try {
        Transaction tx;
        QVariantList v = transValues(r);
        if (!r.TransID.isEmpty()) {
            // Read before the update because the old type is overwritten by it. The same query
            // shows whether the document still exists under this supplier.
            const Recordset rs = OpenQuery(QStringLiteral("SELECT TransType FROM SupplierTrans WHERE TransID = ? AND SuppID = ?"), {r.TransID, r.SuppID});
            if (rs.isEmpty()) {
                out.missing = true;
                return out;
            }
            out.oldType = rs.text(0, 0);
            // Two values for the two placeholders of the WHERE clause, in that order, after the
            // seven of the SET list.
            v << r.TransID << r.SuppID;
            Exec(QStringLiteral("UPDATE SupplierTrans SET ") + sets(transColumns()) + QStringLiteral(" WHERE TransID = ? AND SuppID = ?"), v);
            out.TransID = r.TransID;
        } else {
            const QString id = NextDocumentNo(QStringLiteral("T"), r.CompCode, true);
            QStringList cols = transColumns();
            cols << QStringLiteral("TransID") << QStringLiteral("SuppID") << QStringLiteral("UserID") << QStringLiteral("DateCreated");
            v << id << r.SuppID << CurrentUserID << now();
            Exec(QStringLiteral("INSERT INTO SupplierTrans (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + SqlPlaceholders(int(cols.size())) + QLatin1Char(')'), v);
            out.TransID = id;
        }
        tx.commit();
        out.ok = true;
    } catch (const DbError& e) {
        out.error = e.text();
        out.TransID.clear();
    }
    return out;
}

// The type is read first, inside the same transaction, because the caller needs it to withdraw the
// posting. A document that is gone, or belongs to another supplier, gives ok true with found
// false.
SupplierTransDelete DeleteSupplierTrans(const QString& transId, const QString& suppId)
{
    SupplierTransDelete out;
    BusyCursor busy;
    try {
        Transaction tx;
        out.type = QueryValue(QStringLiteral("SELECT TransType FROM SupplierTrans WHERE TransID = ? AND SuppID = ?"), {transId, suppId});
        out.found = Exec(QStringLiteral("DELETE FROM SupplierTrans WHERE TransID = ? AND SuppID = ?"), {transId, suppId}) != 0;
        tx.commit();
        out.ok = true;
    } catch (const DbError& e) {
        out.error = e.text();
    }
    return out;
}

// An empty result means the type has no table; the posting functions take that as nothing to
// remove.
QString PostingTable(const QString& type)
{
    if (type == QLatin1String("Invoice")) return QStringLiteral("TM_APInvoice");
    if (type == QLatin1String("Payment")) return QStringLiteral("TM_APPayment");
    if (type == QLatin1String("Credit Note")) return QStringLiteral("TM_APCN");
    return {};
}

bool PostSupplierTrans(const SupplierTransRow& r, const QString& suppName, const QString& oldType)
{
    Q_UNUSED(suppName);
    const QString date = r.TrxDate.toString(QStringLiteral("dd-MM-yyyy"));
    const QString amount = r.TransAmt.toDisplay();
    // Payments and credit notes are stored negative but posted positive: a stored -250 goes out as
    // 250.
    const QString turned = (-r.TransAmt).toPlain();
    // A failed lookup yields an empty account code instead of an exception, so posting carries on
    // with that empty code.
    auto account = [](const char* link) {
        try {
            return QueryValue(QStringLiteral("SELECT LinkAccCode FROM LinkAccMast WHERE LinkID = ?"), {QString::fromLatin1(link)});
        } catch (const DbError&) {
            return QString();
        }
    };
    // Runs before the new posting and outside the transaction opened below. If the removal fails
    // nothing new is posted, which avoids the same document standing in two tables.
    if (!oldType.isEmpty() && oldType != r.TransType && !PostingTable(oldType).isEmpty())
        if (!RemovePosting(PostingTable(oldType), r.TransID)) return false;
    if (r.TransType == QLatin1String("Invoice")) {
        // Header and line stand or fall together.
        try {
            Transaction tx(ConnName::Accounting);
            // The line is tried only once the header has succeeded, and either failure returns
            // before the commit. "Invoice - " takes 10 of the 50 characters, leaving 40 for the
            // description.
            const bool ok = PostAPInvoice({r.TransID, date, r.SuppID, amount})
                && PostAPInvoiceLine({r.TransID, account("APINV"), (QStringLiteral("Invoice - ") + r.TransDesc).left(50), amount});
            if (!ok) return false;
            tx.commit();
            return true;
        } catch (const DbError& e) {
            MsgBox(QStringLiteral("an error occur on linkage to accounting system") + QLatin1Char('\n') + e.text(), MsgCritical,
                   QStringLiteral("Creditor Invoice"));
            return false;
        }
    }
    if (r.TransType == QLatin1String("Payment"))
        return PostAPPayment({r.TransID, date, r.SuppID, (QStringLiteral("Payment - ") + r.TransDesc).left(50), QStringLiteral("CASH"),
                              QString(), turned});
    // The longer prefix "Credit Note - " takes 14 of the 50 characters, so 36 remain for the
    // description.
    if (r.TransType == QLatin1String("Credit Note"))
        return PostAPCreditNote({r.TransID, date, r.SuppID, (QStringLiteral("Credit Note - ") + r.TransDesc).left(50), account("APCN"),
                                 QString(), turned});
    // A type without a posting counts as success, so the caller does not report a failure.
    return true;
}

bool UnpostSupplierTrans(const QString& transId, const QString& type)
{
    const QString table = PostingTable(type);
    return table.isEmpty() || RemovePosting(table, transId);
}
