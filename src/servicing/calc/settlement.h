#pragma once
// Settling a loan in one payment (a PaymentMast row marked settlement = "1") and deleting
// such a payment again. Each runs in one transaction with the loan's and the customer's
// rebuild: a failure anywhere leaves nothing written.
#include "core/db.h"
#include "core/money.h"
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

struct SettlementPostInput {
    QString LoanID;
    QString CustID;
    QString CompCode;
    QDate PayDate;
    Money settleAmount;        // the amount received
    Money LoanBal;             // the outstanding balance as loaded
    Money IntAmt;              // the hidden interest amount ("0.00")
    QDate NextDueDate;         // the loan's as loaded; null when it has none
    QString PaymentStatus = QStringLiteral("ACTIVE");
};

struct SettlementOutcome {
    bool ok = false;
    QString PayID;             // the posted payment's code
    QString ReceiptNo;
    Money PayAmt, DiscAmt;     // what the posted row pays and its rebate
    QString error;             // the driver's description or the refusal
};

// The rebate of a settle amount: LoanBal - amount. Refused (nullopt) above the balance.
std::optional<Money> SettlementRebate(Money loanBal, Money settleAmount);

// How a settlement on a pay date pays a loan off so that its rebuild leaves nothing unpaid.
// Personal Loan: the balance as instalment. Flexi Loan: the rows due by the pay date and a
// row already part paid are paid whole (InstalAmt), the rest of the capital goes as extra
// principal (PayExtra); PayAmt is their sum, the balance and the interest due by the day.
struct SettlementSplit {
    bool flexi = false;
    Money payAmt, instalAmt, payExtra;
};
// Throws DbError, also for a loan code LoanMast does not hold.
SettlementSplit SettlementSplitOf(const QString& loanId, const QDate& payDate);

// Posts the settlement, with the loan's row locked first and its balance still the one the
// screen showed: the payment ID from the loan's counter and the receipt number from the
// company's series, the settlement row (PayAmt, InstalAmt and PayExtra of the split,
// DiscAmt = PayAmt - the amount received, DateCreated = the server time), the unpaid
// schedule rows marked paid, the loan's totals with a zero balance and the customer's
// balance total; then RebuildLoan and RebuildCustomer, all in one transaction. A rebuilt
// loan that still owes anything is refused with the reason and nothing is stored.
SettlementOutcome PostSettlement(const SettlementPostInput& in);

struct SettlementDeleteInput {
    QString PayID;
    QString LoanID;
    QString CustID;
    int SchID = 0;             // the settlement's schedule row
    QDate NextDueDate;         // the payment's
    Money PayAmt;              // the balance it paid
    Money DiscAmt;
    Money IntAmt;
};

// Deletes the settlement and reverses its posting as stored, then rebuilds the loan and the
// customer, all in one transaction with the loan's row locked first. The stored payment must
// be a settlement of in.LoanID. The loan's counter steps back only when the deleted payment
// holds its last number, so the next number is never one in use.
SettlementOutcome DeleteSettlement(const SettlementDeleteInput& in);

// The settlement's schedule walk over the rows from its own row on, highest first: every
// row but the settlement's own gets 0, the settlement's own gets back what was paid on it
// before (never below 0 and never more than it holds). payments[i] is row i's Payment,
// highest SchID first; returns the new payments in the same order.
QVector<Money> SettlementDeleteWalk(Money paidAmount, const QVector<Money>& payments);

// The screen's reads. A row found under a company the user may not reach is OtherCompany, with
// the row still there for its message.
enum class SettlementFind { Found, NotFound, OtherCompany };
struct SettlementRead {
    SettlementFind find = SettlementFind::NotFound;
    Recordset row;     // one row when found
    QString CompCode;  // the row's company
};
// A loan with its customer: LoanID, TrxDate, LoanAmt, NextDueDate, LoanTerm, LoanTypeID, TotPay,
// LoanBal, CompCode, CustID, CustName, CustNIC; the access rule decides the company
// (UserMayAccessCompany). Throws DbError.
SettlementRead ReadSettlementLoan(const QString& loanId);
// A settlement payment (settlement = "1") with its loan and customer: PayID, PayDate, LoanID,
// CustID, PayAmt, DiscAmt, SchID, NextDueDate, IntAmt, CompCode, TrxDate, TotPay, LoanAmt,
// LoanTerm, LoanTypeID, CustName, CustNIC; the login-company rule decides the company
// (UserLoginCompanyAllows: the allowed list does not count here). Throws DbError.
SettlementRead ReadSettlementPayment(const QString& payId);
// The loan's payments for the grid, in PayID order: PayID, SchID, PayDate, PayAmt, IntAmt,
// CollectorAmt, ChargeAmt, DiscAmt, NewLoanBal, PaymentStatus. Throws DbError.
Recordset ReadSettlementPaymentRows(const QString& loanId);
