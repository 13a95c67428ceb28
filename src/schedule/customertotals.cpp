/*
 * Computes a customer's loan totals and stores them on the customer's row. The totals come from a
 * list of loans, from one SUM query, or from a single loan row that also carries the sums of the
 * customer's other loans. RebuildCustomer joins the query, the rounding and the update in one
 * transaction.
 */
#include "schedule/customertotals.h"
#include "core/db.h"
#include "core/prompts.h"

CustomerTotals RoundCustomerTotals(const CustomerTotals& s)
{
    return {s.TotLoan.roundHalfAway(2), s.TotTopUpAmt.roundHalfAway(2), s.TotLoanBal.roundHalfAway(2)};
}

// Rounding comes after adding: three amounts of 0.004 give 0.01, where rounding each one first
// would give 0.
CustomerTotals SumCustomerLoans(const QVector<CustomerLoanAmounts>& loans)
{
    CustomerTotals s;
    for (const auto& l : loans) {
        s.TotLoan += l.LoanAmt;
        s.TotTopUpAmt += l.TopUpAmt;
        s.TotLoanBal += l.LoanBal;
    }
    return RoundCustomerTotals(s);
}

QString CustomerSumsQuery()
{
    return QStringLiteral("SELECT SUM(LoanAmt) AS TotLoan, SUM(TopUpAmt) AS TotTopUpAmt, SUM(LoanBal) AS TotLoanBal "
                          "FROM LoanMast WHERE CustID = ?");
}

CustomerTotals CustomerSumsOf(const Recordset& rs)
{
    CustomerTotals sums;
    if (rs.rowCount() > 0) {
        sums.TotLoan = rs.money(0, QStringLiteral("TotLoan"));
        sums.TotTopUpAmt = rs.money(0, QStringLiteral("TotTopUpAmt"));
        sums.TotLoanBal = rs.money(0, QStringLiteral("TotLoanBal"));
    }
    return RoundCustomerTotals(sums);
}

// The subqueries refer to LoanMast by name, so they belong in the select list of a query that
// reads LoanMast without an alias. The text is built once and then reused.
const QString& CustomerOtherLoansSums()
{
    static const QString sql = [] {
        QStringList sums;
        for (const char* c : {"LoanAmt", "TopUpAmt", "LoanBal"})
            sums << QStringLiteral("(SELECT SUM(o.%1) FROM LoanMast o WHERE o.CustID = LoanMast.CustID AND o.LoanID <> "
                                   "LoanMast.LoanID) AS Others%1")
                        .arg(QLatin1String(c));
        return sums.join(QStringLiteral(", "));
    }();
    return sql;
}

std::optional<CustomerTotals> CustomerTotalsWithLoan(const Recordset& loanRow, const Money& loanBal)
{
    // The column check comes first, so a row fetched without the extra sums gives nullopt before
    // its values are read.
    if (loanRow.indexOf(QStringLiteral("OthersLoanBal")) < 0 || loanRow.isEmpty() || loanRow.isNull(0, "CustID")
        || loanRow.text(0, "CustID").isEmpty())
        return std::nullopt;
    // The balance comes from the argument and not from the row, so a caller can pass a new one:
    // others at 500 and loanBal 920 give 1420.
    return CustomerTotals{loanRow.money(0, "OthersLoanAmt") + loanRow.money(0, "LoanAmt"),
                          loanRow.money(0, "OthersTopUpAmt") + loanRow.money(0, "TopUpAmt"),
                          loanRow.money(0, "OthersLoanBal") + loanBal};
}

QString CustomerTotalsUpdate()
{
    return QStringLiteral("UPDATE CustMast SET TotLoan = ?, TotTopUpAmt = ?, TotLoanBal = ? WHERE CustID = ?");
}

// The order must match the placeholders in CustomerTotalsUpdate, with the customer last.
QVariantList CustomerTotalsBinds(const CustomerTotals& t, const QString& custId)
{
    return {t.TotLoan.toSql(), t.TotTopUpAmt.toSql(), t.TotLoanBal.toSql(), custId};
}

bool RebuildCustomer(const QString& CustID)
{
    const QString conn = Conn2();
    try {
        Transaction tx(conn);
        // Query and update use the same connection as the transaction. An exception in either
        // skips the commit, and tx is destroyed before the message box opens.
        const CustomerTotals t = CustomerSumsOf(OpenQuery(CustomerSumsQuery(), {CustID}, conn));
        Exec(CustomerTotalsUpdate(), CustomerTotalsBinds(t, CustID), conn);
        tx.commit();
        return true;
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during rebuild customer, Please contact software vendor\n") + e.text(),
               MsgCritical, QStringLiteral("Rebuild Customer"));
        return false;
    }
}
