#pragma once
// The Payment Due list: unpaid schedule rows of one company due up to a date, each with a
// proposed interest and late charge from the loan's terms and how long the row is overdue.
#include "core/money.h"
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

struct PaymentDueRow {
    QString loanId;
    QString oldCode;          // the customer's old code
    int schId = 0;
    QDate dueDate;
    QString custName;
    Money balance;            // PayableAmt - Payment of the row
    Money payment;            // LoanMast.Memo5
    QString loanTypeId;
    int offerDays = 0;
    Money lateChargePerDay;
    Money loanBal;
    int dragLoan = 0;
    double insRate = 0;
    Money loanAmt;
};

struct PaymentDueFilter {
    QDate dateFrom;           // invalid: no lower bound
    QDate dateTo;
    QString compCode;
    QString bank;             // empty: any
    QString loanGroup;        // empty: any
    QString sorting = QStringLiteral("Customer Name"); // "Customer Name", "Loan ID", "Alt Code", "Due Date"
};

// ListPaymentDueRows' query. Throws DbError.
QVector<PaymentDueRow> ListPaymentDueRows(const PaymentDueFilter& filter);

struct DueCharges {
    int days = 0;             // today - due date
    int periods = 0;
    Money interest;
    Money lateCharge;
};

// ProposeDueCharges: periods by the loan type (MONTH by calendar months back from today,
// else days / period length + 1), the late charge per day past the grace days, and the
// interest of the periods at the loan's rate (on the loan amount for scheme 2, else the
// balance). The rate and amounts are taken as they are stored, never rounded first.
// nullopt for a loan type with no usable period length.
std::optional<DueCharges> ProposeDueCharges(const QString& loanType, const QDate& today, const QDate& dueDate,
                                            const Money& lateChargePerDay, int offerDays, const Money& loanBal,
                                            int dragLoan, double insRate, const Money& loanAmt);
