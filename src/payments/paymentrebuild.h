#pragma once
// The loan's and the customer's rebuild after a payment change, inside the caller's
// transaction on the shared connection.
#include "schedule/rebuild.h"
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class Recordset;

// Locks the loan's row to the end of the caller's transaction (a write that changes
// nothing), so that what is read of the loan next is not changed by another workstation
// meanwhile. False when LoanMast has no such row. Throws DbError.
bool LockPaymentLoan(const QString& loanId);
// What a payment's rebuild of its loan left.
struct PaymentLoanRebuilt {
    bool tail = false;                  // only the loan's tail was replayed
    QString lastPayId;                  // the payment replayed last
    std::optional<QDate> nextDueDate;   // the loan's next due date, when it was written
    Money loanBal;                      // the loan's balance as the rebuild left it
};
// Replays the loan's schedule and payments and writes what changed. With newPayId (a
// payment just added to the loan), or removed (a payment of the loan just taken away, as it
// was stored), only the rows from the first one the change can reach are replayed, when the
// stored loan shows that this gives what the whole replay gives. rowBefore: for newPayId, the
// loan's row as LoanRowWithTailSums read it before the payment was stored (see
// ReadLoanRebuildTail). Throws DbError, also for a loan code that LoanMast does not hold.
PaymentLoanRebuilt RebuildPaymentLoan(const QString& loanId, const QString& newPayId = QString(),
                                      const std::optional<RebuildPayment>& removed = std::nullopt,
                                      const Recordset* rowBefore = nullptr);
// What the tail's replay gives a new payment before its row is stored.
struct ReplayedPayment {
    Money oldLoanBal, newLoanBal, intPay, capPay;
    std::optional<QDate> nextDueDate; // the loan's next due date, with the payment the last replayed
};
// RebuildPaymentLoan for a new payment whose row is not stored yet (pending, as it will be
// stored; rowBefore: the loan's row as LoanRowWithTailSums read it, with nothing of the loan
// written since): store writes the payment's row, with what the tail's replay gave it, or
// with null before the whole loan is replayed. Throws DbError.
PaymentLoanRebuilt RebuildNewPaymentLoan(const QString& loanId, const RebuildPayment& pending, const Recordset& rowBefore,
                                         const std::function<void(const ReplayedPayment*)>& store);
// Tests and benchmarks: whether the rebuild of a payment added or taken away may replay the
// loan's tail only (on by default), and how many rebuilds did so.
void SetPaymentTailReplay(bool on);
int PaymentTailReplays();
// The customer's loan totals from the stored loans, the customer's row locked before the
// loans are summed; summed: the sums as the caller took them already, in this transaction,
// under the database's write lock (SQLite), written rounded as the stored ones would be.
// Throws DbError when the rebuild fails.
struct CustomerTotals;
void RebuildPaymentCustomer(const QString& custId, const CustomerTotals* summed = nullptr);
