#pragma once
// The customer screen's loan tab: the customer's loans with their totals, the payments of a
// picked loan, the customer's applications and the credit-limit entry.
#include "core/money.h"
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// One row of the loan list vsd (columns 1 to 10; column 0 is the running number).
struct CustomerLoanRow {
    QString compCode, loanId, oldLoanCode, loanDate, loanAmt, capital, term, totPaid, balance, status;
    bool owing = false; // balance above 0: columns 1 to 10 are coloured
};

struct CustomerLoanTotals {
    QString pnl = QStringLiteral("0.00");
    QString totLoan = QStringLiteral("0.00");
    QString totLoanBal = QStringLiteral("0.00");
    QString totLoanAmt2 = QStringLiteral("0.00");
    QString totTopUpAmt = QStringLiteral("0.00");
};

struct CustomerLoanList {
    QVector<CustomerLoanRow> rows;
    CustomerLoanTotals totals;
};

// The loans of a customer in loan-code order. Unless the customer was found by an identity
// number or the user is of level 4 or above, only the loans of the user's companies count
// (the allowed list, or the login company when the list is empty). With hideSettled the list
// leaves out loans whose balance is 0; the totals then still cover every loan in those
// companies, but are all "0.00" when the list is empty. nullopt with the driver's text on a
// database error.
std::optional<CustomerLoanList> ReadCustomerLoans(const QString& custId, bool foundByIdentityNo, bool hideSettled,
                                                  QString* error = nullptr);

// The payments grid PaymentRecordDG: the loan's PaymentMast rows by PayID.
QStringList LoanPaymentHeaders();
QVector<QStringList> ReadLoanPayments(const QString& loanId); // throws DbError

// The applications grid AppDG: the applications the customer is linked to, once each,
// leaving out codes that end in "*", by AppID.
QStringList CustomerApplicationHeaders();
QVector<QStringList> ReadCustomerApplications(const QString& custId); // throws DbError

// Whether AppMast holds the application code. Throws DbError.
bool ApplicationExists(const QString& appId);
// Links the customer to the application in one transaction: the link of that application
// and customer is replaced by one with the role and relationship. Empty, or the driver's text.
QString LinkCustomerApplication(const QString& appId, const QString& custId, const QString& role,
                                const QString& relationship);

// The credit-limit box when it loses the focus: a text that is no amount, or a negative one, is invalid.
struct CreditLimitEntry {
    enum Kind { Empty, Invalid, Valid } kind = Empty;
    QString text;  // the display form of a valid amount
    Money amount;
};
CreditLimitEntry CheckCreditLimitText(const QString& text);
inline QString InvalidAmountMessage() { return QStringLiteral("Invalid amount"); }
