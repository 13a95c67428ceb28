#pragma once
// The loan totals kept on a customer's CustMast row, from all the customer's loans.
#include "core/money.h"
#include <QVariantList>

class Recordset;
#include <QString>
#include <QVector>
#include <optional>

struct CustomerLoanAmounts {
    Money LoanAmt;
    Money TopUpAmt;
    Money LoanBal;
};

struct CustomerTotals {
    Money TotLoan;      // sum of LoanAmt
    Money TotTopUpAmt;  // sum of TopUpAmt
    Money TotLoanBal;   // sum of LoanBal
    bool operator==(const CustomerTotals&) const = default;
};

// Sums rounded to cents, half away from zero; no loans gives 0.
CustomerTotals RoundCustomerTotals(const CustomerTotals& sums);
CustomerTotals SumCustomerLoans(const QVector<CustomerLoanAmounts>& loans);

// The customer's loan totals summed by the database, and the statement that stores them.
QString CustomerSumsQuery();          // binds: the customer code
CustomerTotals CustomerSumsOf(const Recordset& sums);
QString CustomerTotalsUpdate();       // binds: TotLoan, TotTopUpAmt, TotLoanBal, customer code
QVariantList CustomerTotalsBinds(const CustomerTotals& t, const QString& custId);
// The same summed beside a read of one loan's row (FROM LoanMast, unaliased): columns of the
// sums of the customer's other loans; and the totals from such a row (with its CustID, LoanAmt
// and TopUpAmt) and that loan's balance, none when the row does not hold them.
const QString& CustomerOtherLoansSums();
std::optional<CustomerTotals> CustomerTotalsWithLoan(const Recordset& loanRow, const Money& loanBal);

// Rewrites TotLoan, TotTopUpAmt and TotLoanBal of the customer in one transaction on the
// shared connection. True also when no CustMast row has the code; False after a database
// error (rolled back, message "an error occur during rebuild customer, ..." titled
// "Rebuild Customer").
bool RebuildCustomer(const QString& CustID);
