#include "payments/paymentrebuild.h"
#include "core/db.h"
#include "schedule/customertotals.h"
#include "schedule/rebuild_db.h"

void RebuildPaymentLoan(const QString& loanId)
{
    const QString conn = Conn2();
    const auto rows = ReadLoanRebuildRows(loanId, conn);
    if (!rows) throw DbError(QStringLiteral("Loan ID %1 not found").arg(loanId));
    WriteLoanRebuild(*rows, ReplayLoan(rows->input), conn);
}

void RebuildPaymentCustomer(const QString& custId)
{
    // Joins the open transaction; its own failure message has been shown.
    if (!RebuildCustomer(custId)) throw DbError(QStringLiteral("Customer %1 could not be rebuilt").arg(custId));
}
