#pragma once
// Deleting a stored payment undoes what its save did, in one transaction with the loan's
// row locked first: the row goes, its cheque is released, the batch charges it waived are
// given back as they stood before it, the planned payment and the bank record it posted
// become unposted again, and the loan and its customer are rebuilt without it; the audit
// row follows the commit.
// What the save never raised (the schedule row's charge columns, the loan's top-up, the
// salesman's commission total) is not lowered either.
#include "core/money.h"
#include <QString>
#include <optional>

// The stored values of a payment. A null column counts as 0.
struct PaymentOldValues {
    QString payId, loanId, custId, salesmanId, chqNo;
    int schId = 0;
    Money payAmt, intAmt, collectorAmt, chargeAmt, salesmanComm, intChargeAmt, dragInt, discAmt, topUpAmt, topTerm, topAmt;
};

// The stored payment's values. None when no row has the ID. Throws DbError.
std::optional<PaymentOldValues> ReadPaymentOldValues(const QString& payId);

// The marks a posted payment left on where it came from: the planned payment
// (PaymentList.PayID with its stamp) and the bank record ("Payment Done" with the PayID)
// are cleared, so that either can be posted again. Inside the caller's transaction;
// returns how many rows were cleared. Throws DbError.
int ClearPostedMarks(const QString& payId);

struct PaymentDeleteOutcome {
    bool ok = false;
    QString error;                  // the refusal or the driver's description
    QString message;                // what the screen shows on failure
    int chargesRestored = 0;
    int marksCleared = 0;           // planned payments and bank records unposted again
    PaymentOldValues deleted;       // the payment as it was stored
};

// DeletePaymentRecord for the payment ID (an empty ID, as after Clear, is refused; so is
// an ID no payment has). A payment of a CLOSED loan is refused with ClosedLoanPaymentText
// alone as the message (nothing written, no day-log line). mode titles the day-log line of a
// failure.
PaymentDeleteOutcome DeletePaymentRecord(const QString& payId, const QString& mode);
// "an error occurs during deleting payment" + LF + the description.
QString PaymentDeleteErrorMessage(const QString& error);
