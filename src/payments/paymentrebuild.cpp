#include "payments/paymentrebuild.h"
#include "core/db.h"
#include "schedule/customertotals.h"
#include "schedule/rebuild.h"
#include "schedule/rebuild_db.h"
#include <algorithm>

bool LockPaymentLoan(const QString& loanId)
{
    return LockLoanRowIfFound(loanId, Conn2());
}

namespace {
bool g_tailReplay = true;
int g_tailReplays = 0;

// What a rebuild of the loan left.
PaymentLoanRebuilt rebuiltOf(const LoanRebuildResult& r, bool tail)
{
    return {tail, r.totals.LastPaymentNo, r.totals.NextDueDate, r.totals.LoanBal};
}
}

void SetPaymentTailReplay(bool on) { g_tailReplay = on; }
int PaymentTailReplays() { return g_tailReplays; }

PaymentLoanRebuilt RebuildPaymentLoan(const QString& loanId, const QString& newPayId,
                                      const std::optional<RebuildPayment>& removed, const Recordset* rowBefore)
{
    const QString conn = Conn2();
    // The loan's row before its schedule rows, as every writer of the loan takes them (once
    // a transaction: a save that locked it first has it already).
    LockLoanRow(loanId, conn);
    if (g_tailReplay && (!newPayId.isEmpty() || removed)) {
        const auto tail = removed ? ReadLoanRebuildTailWithout(loanId, *removed, conn)
                                  : ReadLoanRebuildTail(loanId, newPayId, conn, rowBefore);
        if (tail) {
            const LoanRebuildResult r = ReplayLoanFrom(*tail);
            WriteLoanRebuildTail(*tail, r, conn);
            ++g_tailReplays;
            return rebuiltOf(r, true);
        }
    }
    const auto rows = ReadLoanRebuildRows(loanId, conn);
    if (!rows) throw DbError(QStringLiteral("Loan ID %1 not found").arg(loanId));
    const LoanRebuildResult r = ReplayLoan(rows->input);
    WriteLoanRebuild(*rows, r, conn);
    return rebuiltOf(r, false);
}

PaymentLoanRebuilt RebuildNewPaymentLoan(const QString& loanId, const RebuildPayment& pending, const Recordset& rowBefore,
                                         const std::function<void(const ReplayedPayment*)>& store)
{
    const QString conn = Conn2();
    LockLoanRow(loanId, conn);
    if (g_tailReplay) {
        if (std::optional<LoanRebuildTail> tail = ReadLoanRebuildTailBefore(loanId, pending, rowBefore, conn)) {
            const LoanRebuildResult r = ReplayLoanFrom(*tail);
            const auto replayed = std::find_if(r.payments.cbegin(), r.payments.cend(),
                                               [&](const RebuildPayment& p) { return p.PayID == pending.PayID; });
            if (replayed != r.payments.cend()) {
                ReplayedPayment p{replayed->OldLoanBal, replayed->NewLoanBal, replayed->IntPay, replayed->CapPay, std::nullopt};
                if (r.totals.LastPaymentNo == pending.PayID && r.totals.NextDueDate && r.totals.NextDueDate->isValid())
                    p.nextDueDate = r.totals.NextDueDate;
                store(&p);
                // Its row is stored as replayed: nothing more is written of it.
                for (RebuildPayment& q : tail->input.payments)
                    if (q.PayID == pending.PayID) q = *replayed;
                WriteLoanRebuildTail(*tail, r, conn);
                ++g_tailReplays;
                return rebuiltOf(r, true);
            }
        }
    }
    // The tail does not serve: the row stored, the whole loan is replayed.
    store(nullptr);
    return RebuildPaymentLoan(loanId);
}

void RebuildPaymentCustomer(const QString& custId, const CustomerTotals* summed)
{
    // The row is locked before the sums are read: a workstation rebuilding another loan of
    // the customer waits, and then sums what this one committed. On a server the lock, the
    // sums and the rebuild's waiting writes go in one round trip, the new totals with the
    // commit.
    const QString conn = Conn2();
    // Taken right after the loans by every writer (this checks that it was) and held to the
    // transaction's end; on SQLite the database's write lock is the transaction's from its start.
    LockCustomerRow(custId, conn);
    if (summed && Db::kind(conn) == DbKind::SQLite && InTransaction(conn)) {
        Exec(CustomerTotalsUpdate(), CustomerTotalsBinds(RoundCustomerTotals(*summed), custId), conn);
        return;
    }
    const Recordset sums = OpenQuery(CustomerSumsQuery(), {custId}, conn);
    ExecLater(CustomerTotalsUpdate(), CustomerTotalsBinds(CustomerSumsOf(sums), custId), conn);
}
