// The replay as it was before its balances were laid on the rows in one pass: each
// balance after a row was written to every later row straight away. Kept to check that
// the replay still gives exactly its results.
#include "replay_before.h"
#include "schedule/periodinterest.h"
#include <algorithm>

namespace replay_before {
namespace {

// Every amount read from a row is used rounded to cents, half away from zero.
Money rd(Money m) { return m.roundHalfAway(2); }

bool isUnpaid(const RebuildSchRow& r) { return rd(r.Payment) < rd(r.PayableAmt); }

// Rows by due date (rows without one first), then by row number.
bool dueOrder(const RebuildSchRow& a, const RebuildSchRow& b)
{
    if (a.DueDate.isValid() != b.DueDate.isValid()) return !a.DueDate.isValid();
    if (a.DueDate != b.DueDate) return a.DueDate < b.DueDate;
    return a.SchID < b.SchID;
}

// Exact product of two cent amounts.
Money product(Money a, Money b)
{
    const __int128 p = static_cast<__int128>(a.raw()) * b.raw();
    __int128 q = p / 10000;
    const __int128 r = p % 10000;
    const __int128 twice = 2 * (r < 0 ? -r : r);
    if (twice > 10000 || (twice == 10000 && (q % 2 != 0))) q += p < 0 ? -1 : 1;
    return Money::fromRaw(static_cast<int64_t>(q));
}



// Sets LoanBal on every row numbered after the given one.
void setBalanceAfter(QVector<RebuildSchRow>& rows, int schId, Money balance)
{
    for (auto& r : rows)
        if (r.SchID > schId) r.LoanBal = balance;
}

} // namespace

LoanRebuildResult ReplayLoanBefore(const LoanRebuildInput& in)
{
    const RebuildLoanTerms& loan = in.loan;
    const QString scheme = loan.DragLoan.trimmed();
    const bool personal = scheme == QLatin1String("0");
    const bool flexi = scheme == QLatin1String("1");
    const Money instalment2 = rd(loan.InstallmentAmt2);

    LoanRebuildResult out;
    QVector<RebuildSchRow>& rows = out.schedule;
    rows = in.schedule;
    std::stable_sort(rows.begin(), rows.end(), dueOrder);
    const int n = int(rows.size());

    // Interest on a balance for the period that ends with row k.
    auto periodInterest = [&](Money balance, int k) {
        const QDate due = rows[k].DueDate;
        if (!due.isValid()) return Money();
        const QDate previous = k > 0 ? rows[k - 1].DueDate : QDate();
        return RebuildPeriodInterest(balance, PeriodInterestDays(loan.LoanTypeID, due, previous), loan.InsRate);
    };

    // Start balance: a Personal Loan owes what its schedule asks; any other its amount.
    Money start = loan.LoanAmt;
    if (personal) {
        start = Money();
        for (const auto& r : rows) start += rd(r.PayableAmt);
    }
    Money B = start; // loan balance
    Money S = start; // schedule balance

    // Grace rows: interest-only, and no extra principal took their capital; for a Flexi Loan,
    // a row without capital is one when its kept copy is interest-only.
    auto interestOnly = [](Money interest, Money capital) { return !rd(interest).isZero() && rd(capital).isZero(); };
    QVector<bool> grace(n);
    for (int k = 0; k < n; ++k) grace[k] = interestOnly(rows[k].InterestAmt, rows[k].CapitalAmt) && rd(rows[k].PayExtra).isZero();

    for (auto& r : rows) {
        r.Payment = r.CapitalPayment = r.InterestPayment = r.PayExtra = Money();
        r.LoanBal = start;
    }

    auto copyOf = [&](int schId) -> const RebuildSchCopy* {
        for (const auto& c : in.scheduleCopy)
            if (c.SchID == schId) return &c;
        return nullptr;
    };
    if (flexi) {
        if (!loan.SpecialSch) {
            Money b = start;
            for (int k = 0; k < n; ++k) {
                auto& r = rows[k];
                if (rd(r.CapitalAmt).isZero()) {
                    if (const RebuildSchCopy* c = copyOf(r.SchID)) {
                        grace[k] = interestOnly(c->InterestAmt, c->CapitalAmt);
                        if (grace[k] && rd(r.InterestAmt).isZero()) {
                            r.CapitalAmt = Money();
                            r.InterestAmt = r.PayableAmt = c->InterestAmt;
                        }
                    }
                }
                if (grace[k]) continue;
                const Money i = periodInterest(b, k);
                const Money capital = k == n - 1 ? b : instalment2 - i;
                b = b - instalment2 + i;
                r.CapitalAmt = capital;
                r.InterestAmt = i;
                r.PayableAmt = capital + i;
            }
        } else {
            for (int k = 0; k < n; ++k) {
                auto& r = rows[k];
                const RebuildSchCopy* c = copyOf(r.SchID);
                if (!c) continue;
                r.PayableAmt = c->PayableAmt;
                r.CapitalAmt = c->CapitalAmt;
                r.InterestAmt = c->InterestAmt;
                r.LoanBal = c->LoanBal;
                r.FIntAmt = c->FIntAmt;
                grace[k] = interestOnly(c->InterestAmt, c->CapitalAmt);
            }
        }
    }

    // Rows only ever go from unpaid to paid during the replay, so the first unpaid
    // row is found by moving forwards.
    int cursor = 0;
    auto firstUnpaid = [&]() -> int {
        while (cursor < n && !isUnpaid(rows[cursor])) ++cursor;
        return cursor < n ? cursor : -1;
    };

    out.payments = in.payments;
    std::stable_sort(out.payments.begin(), out.payments.end(),
                     [](const RebuildPayment& a, const RebuildPayment& b) { return PayIdLess(a.PayID, b.PayID); });

    RebuildLoanTotals& t = out.totals;
    for (RebuildPayment& p : out.payments) {
        const Money instal = rd(p.InstalAmt);
        const Money extra = rd(p.PayExtra);
        const Money old = B;
        t.TotPay += instal;
        t.TotCharge += rd(p.ChargeAmt);
        t.TotDiscAmt += rd(p.DiscAmt);
        t.PayExtra += extra;
        t.LastPaymentDate = p.PayDate;
        t.LastPaymentNo = p.PayID;

        const Money topAmt = rd(p.TopAmt), topTerm = rd(p.TopTerm);
        if (!topAmt.isZero() && !topTerm.isZero())
            B = old - instal + product(topAmt, topTerm);
        else if (personal)
            B = old - instal;

        Money intPay, capPay;
        Money R = instal; // still to apply to rows
        Money Q = instal; // still to attribute to interest and capital
        while (R > Money()) {
            const int k = firstUnpaid();
            if (k < 0) break; // the rest is applied to no row
            RebuildSchRow& row = rows[k];
            const Money paid = rd(row.Payment), payable = rd(row.PayableAmt);
            const Money interest = rd(row.InterestAmt), capital = rd(row.CapitalAmt);
            const Money oldIp = rd(row.InterestPayment), oldCp = rd(row.CapitalPayment);
            Money nw = paid + R;
            if (nw > payable) {
                R = nw - payable;
                nw = payable;
            } else {
                R = Money();
            }
            const Money ip = nw > interest ? interest : nw;
            const Money cp = nw - ip;
            if (Q > Money()) {
                const Money oi = interest - oldIp;
                if (Q <= oi) { intPay += Q; Q = Money(); }
                else { intPay += oi; Q -= oi; }
            }
            if (Q > Money()) {
                const Money oc = capital - oldCp;
                if (Q <= oc) { capPay += Q; Q = Money(); }
                else { capPay += oc; Q -= oc; }
            }
            if (personal) {
                S -= nw - paid;
            } else {
                S -= cp - oldCp;
                B = S;
            }
            row.Payment = nw;
            row.CapitalPayment = cp;
            row.InterestPayment = ip;
            row.LoanBal = S;
            setBalanceAfter(rows, row.SchID, S);
        }

        if (extra > Money()) {
            capPay += extra;
            S -= extra;
            B = S;
            // The unpaid rows carry the principal left; a Personal Loan's stay as generated.
            const int first = personal ? -1 : firstUnpaid();
            if (first >= 0) {
                int last = -1;
                for (int k = n - 1; k >= first && last < 0; --k)
                    if (isUnpaid(rows[k]) && !grace[k]) last = k;
                Money b = Money::max(S, Money());
                Money c = rd(rows[first].CapitalAmt);
                Money x = extra;
                for (int k = first; k < n; ++k) {
                    RebuildSchRow& row = rows[k];
                    if (!isUnpaid(row)) continue;
                    const Money paid = rd(row.Payment);
                    const bool due = p.PayDate.isValid() && row.DueDate.isValid() && p.PayDate >= row.DueDate;
                    if (grace[k]) {
                        if (b.isZero() && paid.isZero() && !due) {
                            row.InterestAmt = row.PayableAmt = Money();
                            row.LoanBal = S;
                        }
                        continue;
                    }
                    if (paid > Money() || due) {
                        const Money capPaid = rd(row.CapitalPayment);
                        const Money owed = Money::max(rd(row.CapitalAmt) - capPaid, Money());
                        const Money keep = k == last ? b : Money::min(owed, b);
                        b -= keep;
                        if (keep == owed) continue;
                        row.CapitalAmt = capPaid + keep;
                        row.PayableAmt = row.CapitalAmt + rd(row.InterestAmt);
                        if (keep < owed) {
                            row.PayExtra = rd(row.PayExtra) + (owed - keep);
                            x = Money::max(x - (owed - keep), Money());
                        }
                        row.LoanBal = S;
                        continue;
                    }
                    const Money i = periodInterest(b, k);
                    const Money level = Money::max(instalment2 - i, Money());
                    const Money capital = k == last || b <= c || b <= level ? b : level;
                    b -= capital;
                    c = capital;
                    row.CapitalAmt = capital;
                    row.InterestAmt = i;
                    row.PayableAmt = capital + i;
                    row.LoanBal = S;
                    row.PayExtra = rd(row.PayExtra) + x;
                    x = Money();
                }
            }
        }

        // A Personal Loan whose schedule balance is paid off (its extra principal paid
        // ahead what the rows still ask) has nothing left to pay: the unpaid rows are
        // settled by the extra principal, which each of them records in PayExtra. The
        // rows keep their amounts, so the start balance stays the schedule's.
        if (personal && S <= Money()) {
            for (int k = firstUnpaid(); k >= 0; k = firstUnpaid()) {
                RebuildSchRow& row = rows[k];
                const Money payable = rd(row.PayableAmt), interest = rd(row.InterestAmt);
                row.PayExtra = payable - rd(row.Payment);
                row.Payment = payable;
                row.InterestPayment = payable > interest ? interest : payable;
                row.CapitalPayment = payable - row.InterestPayment;
                row.LoanBal = S;
                setBalanceAfter(rows, row.SchID, S);
            }
        }

        const Money intAmt = rd(p.IntAmt);
        if (intAmt > Money()) {
            RebuildCharge ch;
            ch.ChargeID = p.PayID;
            ch.TrxDate = p.PayDate;
            ch.DueDate = p.PayDate;
            ch.LoanID = loan.LoanID;
            ch.CustID = loan.CustID;
            ch.CompCode = loan.CompCode;
            ch.LateAmt = -intAmt;
            ch.ChargeAmt = -intAmt;
            ch.LateInt = Money();
            ch.ChargeDesc = QStringLiteral("Payment Received");
            ch.UserID = p.UserID;
            ch.DateCreated = p.DateCreated;
            ch.PType = kPaymentChargeType;
            out.paymentCharges.push_back(ch);
        }

        p.OldLoanBal = old;
        p.NewLoanBal = B;
        p.IntPay = intPay;
        p.CapPay = capPay;
    }

    t.LoanBal = B;
    // The first unpaid row is the next one due; with every row paid the loan keeps its own.
    if (const int k = firstUnpaid(); k >= 0) t.NextDueDate = rows[k].DueDate;
    const QString group = loan.LoanGroupID.trimmed();
    if (group == kGroupCurrent || group == kGroupSettled)
        t.LoanGroupID = B.isZero() ? kGroupSettled : kGroupCurrent;
    else
        t.LoanGroupID = loan.LoanGroupID;

    // The totals add the amounts as read, each rounded to cents.
    auto addCharge = [&t](const RebuildCharge& c) {
        if (c.PType.trimmed() == kBatchLoanInterestType) return;
        const Money amount = rd(c.ChargeAmt);
        if (amount > Money()) t.TotCollectorAmt += amount;
        else if (amount < Money()) t.TotInt += amount;
    };
    for (const auto& c : in.otherCharges) addCharge(c);
    for (const auto& c : out.paymentCharges) addCharge(c);

    if (n > 0) {
        Money sum;
        for (const auto& r : rows) sum += rd(r.InterestAmt);
        t.TotLoanInt = sum;
    }

    for (auto& r : rows) r.PayableAmt = r.CapitalAmt + r.InterestAmt;
    return out;
}

} // namespace replay_before
