#pragma once
// The loan's and the customer's rebuild after a payment change, inside the caller's
// transaction on the shared connection.
#include <QString>

// Replays the loan's schedule and payments and writes what changed. Throws DbError, also
// for a loan code that LoanMast does not hold.
void RebuildPaymentLoan(const QString& loanId);
// The customer's loan totals from the stored loans. Throws DbError when the rebuild fails.
void RebuildPaymentCustomer(const QString& custId);
