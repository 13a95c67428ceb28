#pragma once
// Deleting a stored payment: the row goes, its cheque is released, the running totals it
// raised are taken back, the batch charges it waived are given back, and the loan and its
// customer are rebuilt without it, in one transaction; the audit row follows the commit.
#include "core/money.h"
#include <QString>
#include <optional>

// The stored amounts and codes of a payment that its reversal takes back. A null column
// counts as 0.
struct PaymentOldValues {
    QString payId, loanId, custId, salesmanId, chqNo;
    int schId = 0;
    Money payAmt, intAmt, collectorAmt, chargeAmt, salesmanComm, intChargeAmt, dragInt, discAmt, topUpAmt, topTerm, topAmt;
    // A spread top-up (TopAmt on TopTerm rows) counts TopAmt x TopTerm, any other TopUpAmt.
    bool spreadTopUp() const;
    Money topUpEffect() const;
};

// The stored payment's values. None when no row has the ID. Throws DbError.
std::optional<PaymentOldValues> ReadPaymentOldValues(const QString& payId);

// Takes the payment's amounts back out of LoanMast (totals, balance, top-up), its schedule
// row (and the rows of a spread top-up, which are never deleted), CustMast and the
// salesman's TotPayComm. A missing row is skipped; nulls count as 0. Inside the caller's
// transaction; throws DbError.
void ReversePaymentTotals(const PaymentOldValues& v);

struct PaymentDeleteOutcome {
    bool ok = false;
    QString error;                  // the refusal or the driver's description
    QString message;                // what the screen shows on failure
    int chargesRestored = 0;
    PaymentOldValues deleted;       // the payment as it was stored
};

// DeletePaymentRecord for the payment ID (an empty ID, as after Clear, is refused; so is
// an ID no payment has). mode titles the day-log line of a failure.
PaymentDeleteOutcome DeletePaymentRecord(const QString& payId, const QString& mode);
// "an error occurs during deleting payment" + LF + the description.
QString PaymentDeleteErrorMessage(const QString& error);
