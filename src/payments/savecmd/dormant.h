#pragma once
// Operations of the payment screen that no control, menu or procedure invokes: the
// void-and-repost of a shown payment with the running totals it adds, the cash-book entry of
// a payment, the company's cash balances and the loan's payment counter. They work on the
// screen's boxes as given.
#include "core/money.h"
#include "payments/screen/paymentscreen.h"
#include <QString>
#include <QVector>

struct PaymentDormantInput {
    PaymentFieldTexts boxes;     // the screen's boxes by control name; DragLoan 0 "HP", 1 "Term Loan"
    QString mode;                // PaymentScreenMode
    QString compCode;            // PaymentLoanCompCode
    // The loaded payment's amounts in the screen's order: PayAmt, IntAmt, CollectorAmt,
    // ChargeAmt, SalesmanComm, IntChargeAmt, DragInt, DiscAmt, TopUpAmt, TopTerm, TopAmt.
    QVector<Money> oldAmounts = QVector<Money>(11);
};

struct PaymentVoidOutcome {
    bool ok = false;
    QString newPayId;            // the PayID box after the operation (the new ID, also after a rollback)
    QStringList messages;        // the boxes to show, in order (critical, titled with the mode)
};
// Marks the shown payment DELETED and writes a VOID payment of the screen's values under a
// new ID from the loan's counter (created by the signed-in user, DeletePayID = the old ID),
// then adds it to the running totals, all in one transaction. A failure rolls everything
// back and writes mode + " - error Rollback ..." to the day log.
PaymentVoidOutcome VoidAndRepostPayment(PaymentDormantInput& in);

// Adds the screen's payment to the loan, its schedule row (and the rows of a spread top-up,
// appending the rows it runs past), the customer and the salesman, inside the caller's
// transaction. A loan without payments keeps its next due date (NextDueDate := LastDueDate
// when PayAmt and CollectorAmt are 0, written back into boxes). False with the message and a
// day-log line on a failure; it does not roll back.
bool ApplyPaymentTotals(PaymentFieldTexts& boxes, const QString& mode, QString* message);

// The cash-book entry ('A', 'PAYMENT') of a new, edited or deleted payment and the company's
// balances moved by it, in one transaction. True when posted or nothing to post (an edit that
// keeps the total); false on an error, without a message.
bool PostPaymentCashBook(const PaymentDormantInput& in);

// The company's cash in hand and cash at bank moved by one kind ("Cash In", "Cash Out",
// "Bank In", "Bank Out"); the outs get the row's balances. Throws DbError.
void UpdatePaymentCashBalances(const QString& compCode, const QString& kind, Money& cashInHand, Money& cashInBank,
                               const Money& amount);

// The loan's current payment number (the counter's LoanNo, a new counter starting at "001"),
// with the counter advanced by one, padded. Throws DbError.
QString AdvancePaymentCounter(const QString& loanId);
