#include "schedule/customertotals.h"
#include "core/db.h"
#include "core/prompts.h"

CustomerTotals RoundCustomerTotals(const CustomerTotals& s)
{
    return {s.TotLoan.roundHalfAway(2), s.TotTopUpAmt.roundHalfAway(2), s.TotLoanBal.roundHalfAway(2)};
}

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

QString CustomerTotalsUpdate()
{
    return QStringLiteral("UPDATE CustMast SET TotLoan = ?, TotTopUpAmt = ?, TotLoanBal = ? WHERE CustID = ?");
}

QVariantList CustomerTotalsBinds(const CustomerTotals& t, const QString& custId)
{
    return {t.TotLoan.toSql(), t.TotTopUpAmt.toSql(), t.TotLoanBal.toSql(), custId};
}

bool RebuildCustomer(const QString& CustID)
{
    const QString conn = Conn2();
    try {
        Transaction tx(conn);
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
