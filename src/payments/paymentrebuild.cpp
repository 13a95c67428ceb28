#include "payments/paymentrebuild.h"
#include "core/db.h"
#include "schedule/customertotals.h"
#include "schedule/rebuild_db.h"

bool LockPaymentLoan(const QString& loanId)
{
    return Exec(QStringLiteral("UPDATE LoanMast SET LoanBal = LoanBal WHERE LoanID = ?"), {loanId}, Conn2()) > 0;
}

void RebuildPaymentLoan(const QString& loanId)
{
    const QString conn = Conn2();
    // The loan's row before its schedule rows, as every writer of the loan takes them.
    LockPaymentLoan(loanId);
    const auto rows = ReadLoanRebuildRows(loanId, conn);
    if (!rows) throw DbError(QStringLiteral("Loan ID %1 not found").arg(loanId));
    WriteLoanRebuild(*rows, ReplayLoan(rows->input), conn);
}

void RebuildPaymentCustomer(const QString& custId)
{
    // The row is locked before the sums are read: a workstation rebuilding another loan of
    // the customer waits, and then sums what this one committed.
    Exec(QStringLiteral("UPDATE CustMast SET TotLoanBal = TotLoanBal WHERE CustID = ?"), {custId}, Conn2());
    // Joins the open transaction; its own failure message has been shown.
    if (!RebuildCustomer(custId)) throw DbError(QStringLiteral("Customer %1 could not be rebuilt").arg(custId));
}
