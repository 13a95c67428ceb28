/*
 * Builds, reads and stores suspicious transaction reports as maps from column name to text.
 * StrReportColumns is the shared backbone: the read selects those columns, and the save derives
 * its insert, its update and its bind order from them. SaveStrReport checks lengths and converts
 * the texts before its transaction, then writes the row, links the loan and payment and commits
 * last, turning DbError and SqlValueError into the outcome's text. The read and prefill functions
 * let DbError pass to the caller.
 */
#include "aml/strreport.h"
#include "core/datecheck.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/money.h"
#include "core/numbering.h"
#include "core/sqltext.h"

namespace {
const QString kTable = QStringLiteral("AMLATrans");

bool isDateColumn(const QString& c) { return c == QLatin1String("TrxDate") || c == QLatin1String("TransDate"); }

// A null QString would be bound as SQL NULL. The zero-length Latin-1 string is empty but not null,
// so the column receives an empty text instead.
QVariant boundText(const QString& text) { return text.isNull() ? QVariant(QString::fromLatin1("", 0)) : QVariant(text); }

// Dates as dates (empty: null), the amount as a number (empty: 0), texts as typed.
QVariant boundValue(const QString& col, const QString& text)
{
    // The trimmed copy serves only dates and the amount; other texts are bound with their blanks.
    const QString t = text.trimmed();
    if (isDateColumn(col)) {
        // A null value that still carries the date type, so the column is bound as a date without
        // a value.
        if (t.isEmpty()) return QVariant(QMetaType::fromType<QDate>());
        const auto d = ParseTypedDate(t);
        if (!d) throw SqlValueError(QStringLiteral("%1: \"%2\" is not a date").arg(col, text));
        return *d;
    }
    if (col == QLatin1String("TransAmt")) {
        if (t.isEmpty()) return Money().toSql();
        const auto m = ParseTypedAmount(t);
        if (!m) throw SqlValueError(QStringLiteral("%1: \"%2\" is not a number").arg(col, text));
        // Zero passes, only amounts below it are refused; the form's check on leaving TransAmt
        // draws the same line.
        if (*m < Money()) throw SqlValueError(QStringLiteral("Invalid Amount, Please check"));
        return m->toSql();
    }
    return boundText(text);
}

// A link from the opener: one row must take the reference.
void link(const QString& table, const QString& key, const QString& id, const QString& trxId)
{
    // Table and key are fixed names given by SaveStrReport, which is why they may go into the
    // statement text; the two values are bound.
    const int n = Exec(QStringLiteral("UPDATE %1 SET AMLAID = ? WHERE %2 = ?").arg(table, key), {trxId, id});
    // The throw leaves SaveStrReport before its commit, so the report is not stored without its
    // link.
    if (n == 0) throw DbError(QStringLiteral("%1 %2 not found: the report is not linked").arg(key, id));
}
}

const QStringList& StrReportColumns()
{
    // TrxID must stay first: the save drops it with mid(1), puts its value in front for the insert
    // and at the end for the update. The form also looks up its boxes by these names, so a renamed
    // column needs a renamed box.
    static const QStringList cols = {
        "TrxID", "TrxDate", "Nationality", "Name1", "Name2", "Name3", "Name4", "NRIC", "OldIC", "OthIC", "IDType", "Gender",
        "email", "Tel1", "Tel2", "HP", "Fax", "Add1", "Add2", "Add3", "Add4", "BizType", "Occupation", "JobDetail",
        "EmployerName", "EmploymentArea", "OtherWork", "MaritalStatus", "SpouseName", "SpouseNIC", "SpouseOIC",
        "SpouseOthIC", "SpouseIDType", "SpousePassportNo", "SpousePassportCountry", "Trans", "CustID", "TransType",
        "TransDate", "TransAmt", "LoanType", "SuspiciousWork", "CrimeDesc", "CrimeEnv", "CompCode"};
    return cols;
}

const QStringList& StrGenderEntries()
{
    static const QStringList e = {"", "MALE", "FEMALE"};
    return e;
}

const QStringList& StrMaritalStatusEntries()
{
    static const QStringList e = {"", "SINGLE", "IN RELATIONSHIP", "ENGAGED", "MARRIED", "DIVORCED", "WIDOW"};
    return e;
}

const QStringList& StrGroundsEntries()
{
    static const QStringList e = {
        "",
        "Client settles loan with one lump sum payment",
        "Client continuously borrows and settles the loan in a short period of time",
        "Client repays the loan with a cheque from a third party, other than spouse or family members",
        "Client refuses to disclose mode of repayment for the loan",
        "Others (please specify)"};
    return e;
}

QString StrAddressBlock(const QString& add1, const QString& add2, const QString& add3, const QString& postCode,
                        const QString& city, const QString& state)
{
    const QString crlf = QStringLiteral("\r\n");
    // For example "5 Main Road", "Lot 2", "", "10000", "Town" and "State" give four lines: "5 Main
    // Road", "Lot 2", "10000 Town", "State". The city continues whichever line came last, so
    // without a postcode it follows the address line.
    QString a = add1;
    if (!add2.isEmpty()) a += crlf + add2;
    if (!add3.isEmpty()) a += crlf + add3;
    if (!postCode.isEmpty()) a += crlf + postCode;
    if (!city.isEmpty()) a += QLatin1Char(' ') + city;
    if (!state.isEmpty()) a += crlf + state;
    return a;
}

// Only the columns a customer row can supply are put in the map. The others are absent rather than
// empty, so a caller that walks the map leaves their boxes as they were.
std::optional<StrReportValues> StrPrefillFromCustomer(const QString& custId, const QString& today)
{
    if (custId.isEmpty()) return std::nullopt;
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT CustName, CustNIC, CustOIC, CustOthIC, CustAdd1, CustAdd2, CustAdd3, CustPostCode, CustCity, "
                       "CustState, CustTel1, CustTel2, CustFax, CustHP1, CustGender, MaritalStatus, CustComp, CustCompPos, "
                       "CustCompBiz, CustSpouseName, CustSpouseNIC, CustSpouseOIC FROM CustMast WHERE CustID = ?"),
        {custId});
    if (rs.isEmpty()) return std::nullopt;
    auto t = [&rs](const char* c) { return rs.text(0, QString::fromLatin1(c)); };
    StrReportValues v;
    v.insert("TrxDate", today);
    v.insert("Name1", t("CustName"));
    v.insert("NRIC", t("CustNIC"));
    v.insert("OldIC", t("CustOIC"));
    v.insert("OthIC", t("CustOthIC"));
    // The six address columns become one text with line breaks in Add1; Add2 to Add4 are not
    // filled.
    v.insert("Add1", StrAddressBlock(t("CustAdd1"), t("CustAdd2"), t("CustAdd3"), t("CustPostCode"), t("CustCity"), t("CustState")));
    v.insert("Gender", t("CustGender"));
    v.insert("Tel1", t("CustTel1"));
    v.insert("Tel2", t("CustTel2"));
    v.insert("HP", t("CustHP1"));
    v.insert("Fax", t("CustFax"));
    v.insert("Occupation", t("CustCompPos"));
    v.insert("EmployerName", t("CustComp"));
    v.insert("JobDetail", t("CustCompBiz"));
    v.insert("MaritalStatus", t("MaritalStatus"));
    v.insert("SpouseName", t("CustSpouseName"));
    v.insert("SpouseNIC", t("CustSpouseNIC"));
    v.insert("SpouseOIC", t("CustSpouseOIC"));
    return v;
}

std::optional<StrReportValues> ReadStrReport(const QString& trxId)
{
    // The column names come from the fixed list and go straight into the statement; only the
    // reference is bound.
    const Recordset rs = OpenQuery(QStringLiteral("SELECT %1 FROM AMLATrans WHERE TrxID = ?").arg(StrReportColumns().join(QStringLiteral(", "))),
                                   {trxId});
    if (rs.isEmpty()) return std::nullopt;
    StrReportValues v;
    for (const QString& c : StrReportColumns()) {
        if (isDateColumn(c)) v.insert(c, FormatDate(rs.value(0, c)));
        else if (c == QLatin1String("TransAmt")) v.insert(c, FormatMoney(rs.value(0, c)));
        else v.insert(c, rs.text(0, c));
    }
    return v;
}

// An empty TrxID inserts a new report, a filled one updates the stored row. Database and value
// errors do not leave this function but come back in error with ok false.
StrSaveOutcome SaveStrReport(const StrSaveInput& in)
{
    StrSaveOutcome out;
    const QStringList& cols = StrReportColumns();
    const QString given = in.values.value(QStringLiteral("TrxID"));
    try {
        // Values the columns cannot hold are refused before anything is written.
        if (const auto tooLong = FindTooLongValue(kTable, cols.mid(1), [&](const QString& c) { return in.values.value(c); }))
            throw DbError(ColumnTooLongMessage(*tooLong));
        QVariantList binds;
        // The binds follow the order of cols without TrxID, and both statements below rely on it.
        // Converting here, ahead of the transaction, means a bad date or amount fails before a
        // number is drawn.
        for (const QString& c : cols.mid(1)) binds << boundValue(c, in.values.value(c));

        Transaction tx;
        QString trxId = given;
        if (trxId.isEmpty()) {
            // A number a stored report already holds is skipped.
            trxId = NextDocumentNo(QStringLiteral("STR"), in.values.value(QStringLiteral("CompCode")), true, [&](qint64 n) {
                // The candidate must be spelled exactly like the reference NextDocumentNo returns,
                // or the query would test a key that is never stored. True from this function
                // means the number is taken.
                const QString candidate = in.values.value(QStringLiteral("CompCode")) + QStringLiteral("#STR") + PadNumber(n, 4);
                return !QueryValue(QStringLiteral("SELECT TrxID FROM AMLATrans WHERE TrxID = ?"), {candidate}).isEmpty();
            });
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
            // TrxID is the first column of the insert, so its value goes in front of the 44
            // others, making 45 values for 45 marks.
            binds.prepend(trxId);
            Exec(QStringLiteral("INSERT INTO AMLATrans (%1) VALUES (%2)").arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 binds);
            out.created = true;
        } else {
            QStringList sets;
            for (const QString& c : cols.mid(1)) sets << c + QStringLiteral(" = ?");
            // In the update the reference is the last mark, after the 44 SET values, so it is
            // appended here.
            binds << trxId;
            // No row changed means the reference does not exist; it is reported as an error, not
            // turned into an insert.
            if (Exec(QStringLiteral("UPDATE AMLATrans SET %1 WHERE TrxID = ?").arg(sets.join(QStringLiteral(", "))), binds) == 0)
                throw DbError(QStringLiteral("Reference No %1 has no stored report").arg(trxId));
        }
        if (!in.loanId.isEmpty()) link(QStringLiteral("LoanMast"), QStringLiteral("LoanID"), in.loanId, trxId);
        if (!in.payId.isEmpty()) link(QStringLiteral("PaymentMast"), QStringLiteral("PayID"), in.payId, trxId);
        tx.commit();
        // Success and the reference are set only after the commit, so a failed save returns ok
        // false and an empty trxId, for an update as well.
        out.ok = true;
        out.trxId = trxId;
    } catch (const DbError& e) {
        out.error = e.text();
        // created was set before the links were written. When a link or the commit fails, the
        // insert is undone and the flag has to go back.
        out.created = false;
    } catch (const SqlValueError& e) {
        out.error = e.text();
    }
    return out;
}

QString StrReportOfficer(const QString& compCode)
{
    return QueryValue(QStringLiteral("SELECT AMLAOfficer FROM CompMast WHERE CompCode = ?"), {compCode});
}
