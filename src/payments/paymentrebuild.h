#pragma once
// The loan's and the customer's rebuild after a payment change, inside the caller's
// transaction on the shared connection.
#include <QString>

// Locks the loan's row to the end of the caller's transaction (a write that changes
// nothing), so that what is read of the loan next is not changed by another workstation
// meanwhile. False when LoanMast has no such row. Throws DbError.
bool LockPaymentLoan(const QString& loanId);
// Replays the loan's schedule and payments and writes what changed. Throws DbError, also
// for a loan code that LoanMast does not hold.
void RebuildPaymentLoan(const QString& loanId);
// The customer's loan totals from the stored loans, the customer's row locked before the
// loans are summed. Throws DbError when the rebuild fails.
void RebuildPaymentCustomer(const QString& custId);
