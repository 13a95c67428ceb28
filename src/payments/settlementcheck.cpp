/*
 * Decides whether a loan is fully settled, and splits a settlement amount into instalment and
 * extra principal. SettlementShortfall looks first at the stored balance and schedule, then
 * replays the loan in memory from its stored rows and applies the same test to the outcome. Last
 * it compares the replayed schedule with the stored one, so that a later rebuild cannot reopen the
 * loan. It returns the first reason found and writes nothing itself.
 */
#include "payments/settlementcheck.h"
#include "core/db.h"
#include "schedule/rebuild_db.h"
#include <QHash>

std::optional<QString> SettlementShortfall(const QString& loanId)
{
    const Recordset loan = OpenQuery(QStringLiteral("SELECT LoanBal FROM LoanMast WHERE LoanID = ?"), {loanId});
    if (loan.isEmpty()) return QStringLiteral("Loan ID ") + loanId + QStringLiteral(" not found");
    auto reason = [&](Money bal, int unpaid) -> std::optional<QString> {
        // The balance has to be exactly 0 after rounding, so an overpaid loan with a balance below
        // 0 is not settled either.
        if (bal.isZero() && unpaid == 0) return std::nullopt;
        return QStringLiteral("Loan ") + loanId + QStringLiteral(" not settled: balance ") + bal.toDisplay() + QStringLiteral(", ") +
               QString::number(unpaid) + (unpaid == 1 ? QStringLiteral(" schedule unpaid") : QStringLiteral(" schedules unpaid"));
    };
    const Recordset rows = OpenQuery(QStringLiteral("SELECT PayableAmt, Payment FROM SchMast WHERE LoanID = ?"), {loanId});
    int unpaid = 0;
    // Both sides are rounded to cents first: a Payment of 99.996 against a PayableAmt of 100.00
    // counts as paid, 99.99 does not. A row paid above its amount is not unpaid.
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.money(r, QStringLiteral("Payment")).roundHalfAway(2) < rows.money(r, QStringLiteral("PayableAmt")).roundHalfAway(2))
            ++unpaid;
    if (auto why = reason(loan.money(0, QStringLiteral("LoanBal")).roundHalfAway(2), unpaid)) return why;
    // The loan stays settled when it is rebuilt again from what is stored.
    const auto stored = ReadLoanRebuildRows(loanId, Conn2());
    if (!stored) return QStringLiteral("Loan ID ") + loanId + QStringLiteral(" not found");
    const LoanRebuildResult again = ReplayLoan(stored->input);
    // The counter is used again for the replayed rows, so it has to start from 0.
    unpaid = 0;
    for (const RebuildSchRow& r : again.schedule)
        if (r.Payment.roundHalfAway(2) < r.PayableAmt.roundHalfAway(2)) ++unpaid;
    if (auto why = reason(again.totals.LoanBal.roundHalfAway(2), unpaid)) return why;
    // The map points into the rows held by stored, which has to stay alive and unchanged until the
    // comparison is done.
    QHash<int, const RebuildSchRow*> was;
    for (const RebuildSchRow& r : stored->input.schedule) was.insert(r.SchID, &r);
    for (const RebuildSchRow& r : again.schedule) {
        const RebuildSchRow* w = was.value(r.SchID);
        auto same = [](Money a, Money b) { return a.roundHalfAway(2) == b.roundHalfAway(2); };
        // A replayed row with no stored row of the same SchID counts as a change as well.
        if (!w || !same(w->PayableAmt, r.PayableAmt) || !same(w->CapitalAmt, r.CapitalAmt) ||
            !same(w->InterestAmt, r.InterestAmt) || !same(w->Payment, r.Payment))
            return QStringLiteral("Loan ") + loanId + QStringLiteral(" not settled: schedule ") + QString::number(r.SchID) +
                   QStringLiteral(" changes when the loan is rebuilt");
    }
    return std::nullopt;
}

SettlementPaymentSplit SettlementInstalmentSplit(Money payAmt, Money quotedInstal)
{
    // For a quoted 300, an amount of 500 gives 300 and 200, and an amount of 200 gives 200 and 0.
    // A quote below 0 counts as 0. The two parts add up to payAmt in each case.
    const Money instal = Money::max(Money::min(quotedInstal, payAmt), Money());
    return {instal, payAmt - instal};
}
