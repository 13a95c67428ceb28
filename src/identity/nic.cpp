/*
 * Finds who holds an identity number and which loans it appears in, by matching it against several
 * columns at once. matchAny builds the OR condition and adds its bind values, and both lookups use
 * it. The name lookup tries customers, then first guarantors, then second guarantors, and stops at
 * the first name that is not empty. The loan list runs one query for borrowers and one for
 * guarantors, both limited to the login company, and appends the formatted rows to one result.
 */
#include "identity/nic.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"

namespace {
// Adds one bind value per column, after those already in binds. Two columns a and b give "a = ? OR
// b = ?" and the number twice. The caller must add values for earlier placeholders first and put
// brackets around the result when joining it with AND.
QString matchAny(const QStringList& columns, const QString& ic, QVariantList& binds)
{
    QStringList eq;
    for (const QString& c : columns) {
        eq << c + QStringLiteral(" = ?");
        binds << ic;
    }
    return eq.join(QStringLiteral(" OR "));
}

// The select, table and column names become part of the SQL text, so they must be fixed names from
// the code; only the number is bound.
QString firstValue(const QString& select, const QString& from, const QStringList& matchColumns, const QString& ic)
{
    QVariantList binds;
    const QString where = matchAny(matchColumns, ic, binds);
    return QueryValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(select, from, where), binds);
}
}

QString LookupNameForIC(const QString& ic)
{
    QString name = firstValue(QStringLiteral("CustName"), QStringLiteral("CustMast"),
                              {QStringLiteral("CustNIC"), QStringLiteral("CustOIC"), QStringLiteral("CustOthIC")}, ic);
    // An empty name counts as not found, even when a row matched, and the search moves on.
    if (name.isEmpty())
        name = firstValue(QStringLiteral("GuarantorName"), QStringLiteral("LoanMast"),
                          {QStringLiteral("GuarantorNIC"), QStringLiteral("GuarantorOIC"), QStringLiteral("GuarantorOthIC")}, ic);
    if (name.isEmpty())
        name = firstValue(QStringLiteral("GuarantorName2"), QStringLiteral("LoanMast"),
                          {QStringLiteral("GuarantorNIC2"), QStringLiteral("GuarantorOIC2"), QStringLiteral("GuarantorOthIC2")}, ic);
    return name;
}

QVector<ICLoanRow> ListLoansForIC(const QString& ic)
{
    QVector<ICLoanRow> out;
    const auto group = [&](const QStringList& columns, bool guarantor) {
        // An empty login company lists the loans whose company is empty (bound as '', not null).
        QVariantList binds{CurrentCompCode.isNull() ? QString::fromLatin1("", 0) : CurrentCompCode};
        // The company was bound before matchAny adds the numbers, which matches the placeholder
        // order. Without the brackets, AND would bind tighter than OR and loans of other companies
        // would slip in.
        const QString where = QStringLiteral("l.CompCode = ? AND (") + matchAny(columns, ic, binds) + QLatin1Char(')');
        const Recordset rs = OpenQuery(
            QStringLiteral("SELECT c.CustName, l.CompCode, l.LoanID, l.OldLoanCode, l.TrxDate, l.NextDueDate, l.LoanAmt, "
                           "l.LoanBal, l.LoanGroupID FROM LoanMast l INNER JOIN CustMast c ON l.CustID = c.CustID WHERE ")
                + where + QStringLiteral(" ORDER BY l.CompCode, l.TrxDate, l.LoanID"),
            binds);
        for (int r = 0; r < rs.rowCount(); ++r) {
            ICLoanRow row;
            row.compCode = rs.text(r, QStringLiteral("CompCode"));
            row.loanId = rs.text(r, QStringLiteral("LoanID"));
            const QString old = rs.text(r, QStringLiteral("OldLoanCode"));
            // Loan "L10" with old code "A7" becomes "L10 (A7)". This is display text, so it cannot
            // be used as the loan's key when an old code exists.
            if (!old.isEmpty()) row.loanId += QStringLiteral(" (") + old + QLatin1Char(')');
            row.trxDate = FormatDate(rs.value(r, QStringLiteral("TrxDate")));
            row.dueDate = FormatDate(rs.value(r, QStringLiteral("NextDueDate")));
            row.guarantor = guarantor;
            row.type = guarantor ? QStringLiteral("Guarantor") : QStringLiteral("Self Loan");
            row.custName = rs.text(r, QStringLiteral("CustName"));
            row.loanAmt = FormatMoney(rs.value(r, QStringLiteral("LoanAmt")));
            row.loanBal = FormatMoney(rs.value(r, QStringLiteral("LoanBal")));
            row.status = rs.text(r, QStringLiteral("LoanGroupID"));
            out << row;
        }
    };
    group({QStringLiteral("c.CustNIC"), QStringLiteral("c.CustOIC"), QStringLiteral("c.CustOthIC")}, false);
    // One OR condition covers both guarantor places, so a number standing in both does not repeat
    // the loan within this group. A loan whose borrower is also its guarantor appears in both
    // groups.
    group({QStringLiteral("l.GuarantorNIC"), QStringLiteral("l.GuarantorOIC"), QStringLiteral("l.GuarantorNIC2"),
           QStringLiteral("l.GuarantorOIC2"), QStringLiteral("l.GuarantorOthIC"), QStringLiteral("l.GuarantorOthIC2")},
          true);
    return out;
}
