#include "schedule/rebuild.h"
#include "core/dates.h"
#include "schedule/periodinterest.h"
#include <QHash>
#include <algorithm>
#include <vector>

namespace {

// Every amount read from a row is used rounded to cents, half away from zero.
Money rd(Money m) { return m.roundHalfAway(2); }

bool isUnpaid(const RebuildSchRow& r) { return rd(r.Payment) < rd(r.PayableAmt); }

// An interest-only row: interest and no capital.
bool interestOnly(Money interest, Money capital) { return !rd(interest).isZero() && rd(capital).isZero(); }

// A grace row as the rows stored tell it: interest-only, and no extra principal took its
// capital (a row that extra principal left with its interest alone records what it took).
bool storedGrace(const RebuildSchRow& r) { return interestOnly(r.InterestAmt, r.CapitalAmt) && rd(r.PayExtra).isZero(); }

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

bool allDigits(QStringView s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Compares two digit strings by value.
int compareNumbers(QStringView a, QStringView b)
{
    auto strip = [](QStringView s) {
        qsizetype i = 0;
        while (i + 1 < s.size() && s[i] == QLatin1Char('0')) ++i;
        return s.mid(i);
    };
    a = strip(a);
    b = strip(b);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// The replay sets LoanBal on one row at a time and on every row numbered after a
// given one, and never reads it back. Balances keeps those writes in order and lays
// them on the rows once at the end: of the writes "every row numbered after s", a
// later one with a number not above s hides an earlier one wholly, so the ones that
// still count form a stack whose numbers rise with their order.
class Balances {
public:
    explicit Balances(int rows) : setAt_(rows, 0) {}
    // LoanBal of the row at index k.
    void set(QVector<RebuildSchRow>& rows, int k, Money balance)
    {
        rows[k].LoanBal = balance;
        setAt_[k] = ++clock_;
    }
    // LoanBal of every row numbered after schId.
    void setAfter(int schId, Money balance)
    {
        while (!after_.empty() && after_.back().schId >= schId) after_.pop_back();
        after_.push_back({schId, ++clock_, balance});
    }
    void apply(QVector<RebuildSchRow>& rows) const
    {
        if (after_.empty()) return;
        for (int k = 0; k < rows.size(); ++k) {
            // The last write numbered below the row's is the latest one that covers it.
            const int id = rows[k].SchID;
            auto it = std::lower_bound(after_.begin(), after_.end(), id,
                                       [](const After& a, int v) { return a.schId < v; });
            if (it == after_.begin()) continue;
            --it;
            if (it->at > setAt_[k]) rows[k].LoanBal = it->balance;
        }
    }
private:
    struct After { int schId; quint64 at; Money balance; };
    std::vector<quint64> setAt_;
    std::vector<After> after_;
    quint64 clock_ = 0;
};

} // namespace

Money RebuildPeriodInterest(Money balance, int days, Money insRate)
{
    const double rate = rd(insRate).toDouble();
    const double interest = ((balance.toDouble() / 100.0) * rate / 365.0) * days;
    const Money m = Money::fromDouble(RoundHalfEven(interest, 2));
    return m < Money() ? Money() : m;
}

Money RebuildMonthInterest(Money balance, const QDate& dueDate, Money insRate)
{
    if (!dueDate.isValid()) return Money();
    return RebuildPeriodInterest(balance, DaysInMonth(dueDate.month(), dueDate.year()), insRate);
}

bool PayIdLess(const QString& a, const QString& b)
{
    const qsizetype da = a.lastIndexOf(QLatin1Char('-'));
    const qsizetype db = b.lastIndexOf(QLatin1Char('-'));
    const QStringView pa = da < 0 ? QStringView() : QStringView(a).left(da);
    const QStringView pb = db < 0 ? QStringView() : QStringView(b).left(db);
    if (const int c = pa.compare(pb); c != 0) return c < 0;
    const QStringView sa = QStringView(a).mid(da + 1);
    const QStringView sb = QStringView(b).mid(db + 1);
    const bool na = allDigits(sa), nb = allDigits(sb);
    if (na != nb) return na;
    if (na) {
        if (const int c = compareNumbers(sa, sb); c != 0) return c < 0;
    }
    return sa.compare(sb) < 0;
}

namespace {

// The replay's state between payments: the rows, the loan and schedule balances, the
// running totals. The whole replay starts it from the loan's terms; the tail replay from
// the state the last rebuild stored.
class Replay {
public:
    Replay(const RebuildLoanTerms& loan, LoanRebuildResult& out)
        : loan_(loan), rows_(out.schedule), out_(out), t_(out.totals),
          personal_(loan.DragLoan.trimmed() == QLatin1String("0")), flexi_(loan.DragLoan.trimmed() == QLatin1String("1")),
          instalment2_(rd(loan.InstallmentAmt2)), n_(int(out.schedule.size())), balances_(int(out.schedule.size()))
    {
    }

    // The start of the whole replay: the rows reset, a Flexi Loan's amounts made again.
    void startWhole(const QVector<RebuildSchCopy>& scheduleCopy)
    {
        // Start balance: a Personal Loan owes what its schedule asks; any other its amount.
        Money start = loan_.LoanAmt;
        if (personal_) {
            start = Money();
            for (const auto& r : rows_) start += rd(r.PayableAmt);
        }
        B_ = S_ = start;
        for (int k = 0; k < n_; ++k) grace_[k] = storedGrace(rows_[k]);
        for (auto& r : rows_) {
            r.Payment = r.CapitalPayment = r.InterestPayment = r.PayExtra = Money();
            r.LoanBal = start;
        }
        if (!flexi_) return;
        // Each row takes the first copy row of its number.
        QHash<int, int> copyAt;
        copyAt.reserve(scheduleCopy.size());
        for (int i = int(scheduleCopy.size()) - 1; i >= 0; --i) copyAt.insert(scheduleCopy[i].SchID, i);
        if (!loan_.SpecialSch) {
            Money b = start;
            for (int k = 0; k < n_; ++k) {
                auto& r = rows_[k];
                // A row without capital is a grace row when the kept copy says so: extra
                // principal may have taken a grace row's interest (nothing was left to
                // accrue it) or an instalment's capital.
                if (rd(r.CapitalAmt).isZero()) {
                    if (const auto it = copyAt.constFind(r.SchID); it != copyAt.constEnd()) {
                        const RebuildSchCopy& c = scheduleCopy[*it];
                        grace_[k] = interestOnly(c.InterestAmt, c.CapitalAmt);
                        if (grace_[k] && rd(r.InterestAmt).isZero()) {
                            r.CapitalAmt = Money();
                            r.InterestAmt = c.InterestAmt;
                            r.PayableAmt = c.InterestAmt;
                        }
                    }
                }
                if (grace_[k]) continue; // interest-only row
                const Money i = periodInterest(b, k);
                const Money capital = k == n_ - 1 ? b : instalment2_ - i;
                b = b - instalment2_ + i;
                r.CapitalAmt = capital;
                r.InterestAmt = i;
                r.PayableAmt = capital + i;
            }
            return;
        }
        for (int k = 0; k < n_; ++k) {
            auto& r = rows_[k];
            const auto it = copyAt.constFind(r.SchID);
            if (it == copyAt.constEnd()) continue;
            const RebuildSchCopy& c = scheduleCopy[*it];
            r.PayableAmt = c.PayableAmt;
            r.CapitalAmt = c.CapitalAmt;
            r.InterestAmt = c.InterestAmt;
            r.LoanBal = c.LoanBal;
            r.FIntAmt = c.FIntAmt;
            grace_[k] = interestOnly(c.InterestAmt, c.CapitalAmt);
        }
    }

    // The start of a tail replay: the rows as stored, the balances and totals so far.
    void startFrom(const RebuildReplayStart& s)
    {
        for (int k = 0; k < n_; ++k) grace_[k] = storedGrace(rows_[k]);
        B_ = s.LoanBal;
        S_ = s.ScheduleBal;
        t_.TotPay = s.TotPay;
        t_.TotCharge = s.TotCharge;
        t_.TotDiscAmt = s.TotDiscAmt;
        t_.PayExtra = s.PayExtra;
        t_.LastPaymentDate = s.LastPaymentDate;
        t_.LastPaymentNo = s.LastPaymentNo;
    }

    void pay(RebuildPayment& p)
    {
        const Money instal = rd(p.InstalAmt);
        const Money extra = rd(p.PayExtra);
        const Money old = B_;
        t_.TotPay += instal;
        t_.TotCharge += rd(p.ChargeAmt);
        t_.TotDiscAmt += rd(p.DiscAmt);
        t_.PayExtra += extra;
        t_.LastPaymentDate = p.PayDate;
        t_.LastPaymentNo = p.PayID;

        const Money topAmt = rd(p.TopAmt), topTerm = rd(p.TopTerm);
        if (!topAmt.isZero() && !topTerm.isZero())
            B_ = old - instal + product(topAmt, topTerm);
        else if (personal_)
            B_ = old - instal;

        Money intPay, capPay;
        Money R = instal; // still to apply to rows
        Money Q = instal; // still to attribute to interest and capital
        while (R > Money()) {
            const int k = firstUnpaid();
            if (k < 0) break; // the rest is applied to no row
            RebuildSchRow& row = rows_[k];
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
            if (personal_) {
                S_ -= nw - paid;
            } else {
                S_ -= cp - oldCp;
                B_ = S_;
            }
            row.Payment = nw;
            row.CapitalPayment = cp;
            row.InterestPayment = ip;
            balances_.set(rows_, k, S_);
            balances_.setAfter(row.SchID, S_);
        }

        if (extra > Money()) {
            capPay += extra;
            S_ -= extra;
            B_ = S_;
            // A Personal Loan's rows stay as generated: its start balance is the sum of its
            // rows, so taking the extra off them would take it off again at every rebuild.
            if (!personal_) layExtraPrincipal(p, extra);
        }

        // A Personal Loan whose schedule balance is paid off (its extra principal paid
        // ahead what the rows still ask) has nothing left to pay: the unpaid rows are
        // settled by the extra principal, which each of them records in PayExtra. The
        // rows keep their amounts, so the start balance stays the schedule's.
        if (personal_ && S_ <= Money()) {
            for (int k = firstUnpaid(); k >= 0; k = firstUnpaid()) {
                RebuildSchRow& row = rows_[k];
                const Money payable = rd(row.PayableAmt), interest = rd(row.InterestAmt);
                row.PayExtra = payable - rd(row.Payment);
                row.Payment = payable;
                row.InterestPayment = payable > interest ? interest : payable;
                row.CapitalPayment = payable - row.InterestPayment;
                balances_.set(rows_, k, S_);
                balances_.setAfter(row.SchID, S_);
            }
        }

        const Money intAmt = rd(p.IntAmt);
        if (intAmt > Money()) {
            RebuildCharge ch;
            ch.ChargeID = p.PayID;
            ch.TrxDate = p.PayDate;
            ch.DueDate = p.PayDate;
            ch.LoanID = loan_.LoanID;
            ch.CustID = loan_.CustID;
            ch.CompCode = loan_.CompCode;
            ch.LateAmt = -intAmt;
            ch.ChargeAmt = -intAmt;
            ch.LateInt = Money();
            ch.ChargeDesc = QStringLiteral("Payment Received");
            ch.UserID = p.UserID;
            ch.DateCreated = p.DateCreated;
            ch.PType = kPaymentChargeType;
            out_.paymentCharges.push_back(ch);
        }

        p.OldLoanBal = old;
        p.NewLoanBal = B_;
        p.IntPay = intPay;
        p.CapPay = capPay;
    }

    // The balances laid on the rows and the loan's totals. interestBefore: the interest of
    // the loan's rows before the ones replayed; storedCharges: the "Payment" rows kept as
    // stored (their amounts above and below 0).
    void finish(const QVector<RebuildCharge>& otherCharges, Money interestBefore = Money(),
                Money storedCollector = Money(), Money storedInt = Money())
    {
        balances_.apply(rows_);
        t_.LoanBal = B_;
        // The first unpaid row is the next one due; with every row paid the loan keeps its own.
        if (const int k = firstUnpaid(); k >= 0) t_.NextDueDate = rows_[k].DueDate;
        const QString group = loan_.LoanGroupID.trimmed();
        if (group == kGroupCurrent || group == kGroupSettled)
            t_.LoanGroupID = B_.isZero() ? kGroupSettled : kGroupCurrent;
        else
            t_.LoanGroupID = loan_.LoanGroupID;

        // The totals add the amounts as read, each rounded to cents.
        t_.TotCollectorAmt = storedCollector;
        t_.TotInt = storedInt;
        auto addCharge = [this](const RebuildCharge& c) {
            if (c.PType.trimmed() == kBatchLoanInterestType) return;
            const Money amount = rd(c.ChargeAmt);
            if (amount > Money()) t_.TotCollectorAmt += amount;
            else if (amount < Money()) t_.TotInt += amount;
        };
        for (const auto& c : otherCharges) addCharge(c);
        for (const auto& c : out_.paymentCharges) addCharge(c);

        if (n_ > 0) {
            Money sum = interestBefore;
            for (const auto& r : rows_) sum += rd(r.InterestAmt);
            t_.TotLoanInt = sum;
        }

        for (auto& r : rows_) r.PayableAmt = r.CapitalAmt + r.InterestAmt;
    }

private:
    // Extra principal comes off the unpaid rows, due or not: afterwards they ask, in
    // capital, exactly the principal left (none when it is all repaid) and no row asks less
    // than nothing. In due order each row keeps its capital while the principal left covers
    // it. A row already due (or part paid) keeps its interest, which has run, and gives up
    // capital only; a row not yet due is re-amortised on the principal left, at the
    // instalment, taking all of it when it is no more than the instalment's capital or the
    // row before's; the last of them takes what is left. A grace row stays interest-only; with
    // no principal left it asks nothing, unless it is due or part paid. Each row whose
    // capital came down records in PayExtra what the extra took off it, the first row
    // re-amortised the rest.
    void layExtraPrincipal(const RebuildPayment& p, Money extra)
    {
        const int first = firstUnpaid();
        if (first < 0) return;
        int last = -1;
        for (int k = n_ - 1; k >= first && last < 0; --k)
            if (isUnpaid(rows_[k]) && !grace_[k]) last = k;
        Money b = S_ > Money() ? S_ : Money(); // principal the rows still carry
        Money c = rd(rows_[first].CapitalAmt); // the capital of the row before
        Money x = extra;                       // still to record on a row
        for (int k = first; k < n_; ++k) {
            RebuildSchRow& row = rows_[k];
            if (!isUnpaid(row)) continue;
            const Money paid = rd(row.Payment);
            const bool due = p.PayDate.isValid() && row.DueDate.isValid() && p.PayDate >= row.DueDate;
            if (grace_[k]) {
                if (b.isZero() && paid.isZero() && !due) {
                    row.InterestAmt = Money();
                    row.PayableAmt = Money();
                    balances_.set(rows_, k, S_);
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
                    const Money took = owed - keep;
                    row.PayExtra = rd(row.PayExtra) + took;
                    x = Money::max(x - took, Money());
                }
                balances_.set(rows_, k, S_);
                continue;
            }
            const Money i = periodInterest(b, k);
            const Money level = Money::max(instalment2_ - i, Money());
            const Money capital = k == last || b <= c || b <= level ? b : level;
            b -= capital;
            c = capital;
            row.CapitalAmt = capital;
            row.InterestAmt = i;
            row.PayableAmt = capital + i;
            balances_.set(rows_, k, S_);
            row.PayExtra = rd(row.PayExtra) + x;
            x = Money();
        }
    }

    // Interest on a balance for the period that ends with row k.
    Money periodInterest(Money balance, int k) const
    {
        const QDate due = rows_[k].DueDate;
        if (!due.isValid()) return Money();
        const QDate previous = k > 0 ? rows_[k - 1].DueDate : QDate();
        return RebuildPeriodInterest(balance, PeriodInterestDays(loan_.LoanTypeID, due, previous), loan_.InsRate);
    }
    // Rows only ever go from unpaid to paid during the replay, so the first unpaid row is
    // found by moving forwards.
    int firstUnpaid()
    {
        while (cursor_ < n_ && !isUnpaid(rows_[cursor_])) ++cursor_;
        return cursor_ < n_ ? cursor_ : -1;
    }

    const RebuildLoanTerms& loan_;
    QVector<RebuildSchRow>& rows_;
    LoanRebuildResult& out_;
    RebuildLoanTotals& t_;
    const bool personal_, flexi_;
    const Money instalment2_;
    const int n_;
    Balances balances_;
    std::vector<bool> grace_ = std::vector<bool>(size_t(n_), false); // by row: a grace row (interest-only)
    Money B_; // loan balance
    Money S_; // schedule balance
    int cursor_ = 0;
};

void sortPayments(QVector<RebuildPayment>& payments)
{
    std::stable_sort(payments.begin(), payments.end(),
                     [](const RebuildPayment& a, const RebuildPayment& b) { return PayIdLess(a.PayID, b.PayID); });
}

} // namespace

LoanRebuildResult ReplayLoan(const LoanRebuildInput& in)
{
    LoanRebuildResult out;
    out.schedule = in.schedule;
    std::stable_sort(out.schedule.begin(), out.schedule.end(), dueOrder);
    Replay replay(in.loan, out);
    replay.startWhole(in.scheduleCopy);
    out.payments = in.payments;
    sortPayments(out.payments);
    for (RebuildPayment& p : out.payments) replay.pay(p);
    replay.finish(in.otherCharges);
    return out;
}

LoanRebuildResult ReplayLoanFrom(const LoanRebuildTail& tail)
{
    LoanRebuildResult out;
    out.schedule = tail.input.schedule;
    std::stable_sort(out.schedule.begin(), out.schedule.end(), dueOrder);
    Replay replay(tail.input.loan, out);
    replay.startFrom(tail.start);
    out.payments = tail.input.payments;
    sortPayments(out.payments);
    for (RebuildPayment& p : out.payments) replay.pay(p);
    replay.finish(tail.input.otherCharges, tail.start.InterestBefore, tail.start.PaymentChargesCollector,
                  tail.start.PaymentChargesInt);
    return out;
}

std::optional<LoanRebuildTail> PlanLoanTail(const RebuildTailRead& read)
{
    const RebuildLoanTerms& loan = read.loan;
    const RebuildLoanTotals& stored = read.stored;
    const QVector<RebuildSchRow>& rows = read.rows;
    const bool personal = loan.DragLoan.trimmed() == QLatin1String("0");
    const bool flexi = loan.DragLoan.trimmed() == QLatin1String("1");
    const std::optional<RebuildPayment>& removed = read.removed;
    // A Special Schedule's rows are made again from its copy at every rebuild.
    if (loan.SpecialSch || read.payments.isEmpty() == !removed || !read.last || read.storedPayments < 1 || !stored.TotLoanInt)
        return std::nullopt;
    // Extra principal re-amortises the rows of a loan of another scheme where they stand, and
    // the next rebuild starts from the amounts it left: not the rows the last one started from.
    if (!personal && !flexi && read.storedExtraPayments > 0) return std::nullopt;
    // The new payments follow the last one replayed; the removed one was it.
    const RebuildPayment& lastStored = removed ? *removed : *read.last;
    if (stored.LastPaymentNo.isEmpty() || lastStored.PayID != stored.LastPaymentNo) return std::nullopt;
    for (const RebuildPayment& p : read.payments)
        if (!PayIdLess(stored.LastPaymentNo, p.PayID)) return std::nullopt;
    // The loan's totals are those of its stored payments, its balance the last one's.
    Money instalAmt = read.storedInstalAmt, payExtra = read.storedPayExtra, chargeAmt = read.storedChargeAmt,
          discAmt = read.storedDiscAmt, intAmt = read.storedIntAmt;
    int latePayments = read.storedLatePayments;
    if (removed) {
        instalAmt += removed->InstalAmt;
        payExtra += removed->PayExtra;
        chargeAmt += removed->ChargeAmt;
        discAmt += removed->DiscAmt;
        if (removed->IntAmt > Money()) {
            ++latePayments;
            intAmt += removed->IntAmt;
        }
        if (!PayIdLess(read.last->PayID, removed->PayID) || read.last->NewLoanBal != removed->OldLoanBal)
            return std::nullopt;
    }
    if (instalAmt != stored.TotPay || payExtra != stored.PayExtra || chargeAmt != stored.TotCharge
        || discAmt != stored.TotDiscAmt || lastStored.NewLoanBal != stored.LoanBal
        || lastStored.PayDate != stored.LastPaymentDate)
        return std::nullopt;
    // Their late interest is in the "Payment" rows, one each.
    if (read.paymentChargeRows != latePayments || !read.paymentChargesAbove.isZero() || read.paymentChargesBelow != -intAmt)
        return std::nullopt;
    // Every row is dated, and the rows hold every instalment: no payment went beyond them.
    if (read.datedRows != read.rowCount || read.paidOnRows != stored.TotPay || rows.size() < 2 || !read.earlierRowsDueFirst)
        return std::nullopt;

    // The tail: in number and due order alike, its first row paid, then the first unpaid row,
    // and after it rows with nothing paid; each row's PayableAmt its capital and interest.
    int open = -1;
    Money tailInterest;
    for (int i = 0; i < rows.size(); ++i) {
        const RebuildSchRow& r = rows[i];
        if (!r.DueDate.isValid() || (i > 0 && (r.SchID <= rows[i - 1].SchID || r.DueDate < rows[i - 1].DueDate)))
            return std::nullopt;
        if (r.PayableAmt != r.CapitalAmt + r.InterestAmt) return std::nullopt;
        // A Personal Loan's row that extra principal settled.
        if (personal && !r.PayExtra.isZero()) return std::nullopt;
        if (open >= 0) {
            if (!r.Payment.isZero() || !r.CapitalPayment.isZero() || !r.InterestPayment.isZero()) return std::nullopt;
        } else if (isUnpaid(r)) {
            if (i == 0) return std::nullopt;
            open = i;
        }
        tailInterest += rd(r.InterestAmt);
    }
    if (open < 0) return std::nullopt;
    // Extra principal tells a grace row from an instalment left with its interest alone by the
    // kept copy, which the tail does not read.
    bool extraPaid = false, interestOnlyRow = false;
    for (const RebuildPayment& p : read.payments) extraPaid = extraPaid || rd(p.PayExtra) > Money();
    for (const RebuildSchRow& r : rows)
        interestOnlyRow = interestOnlyRow || (isUnpaid(r) && interestOnly(r.InterestAmt, r.CapitalAmt));
    if (extraPaid && interestOnlyRow) return std::nullopt;

    // The schedule balance. The last payment put its instalment on the rows (one is still
    // unpaid), each step leaving the balance on every later row; a Personal Loan's extra
    // principal then lowers it without a row. Any other loan's balance follows it whenever a
    // payment puts something on the rows or pays extra principal.
    const Money instal = rd(lastStored.InstalAmt), extra = rd(lastStored.PayExtra);
    Money scheduleBal = stored.LoanBal;
    if (personal) {
        if (instal <= Money()) return std::nullopt;
        scheduleBal = rows.last().LoanBal - (extra > Money() ? extra : Money());
        // A Personal Loan paid off by extra principal has no unpaid row.
        if (scheduleBal <= Money()) return std::nullopt;
    } else if (instal <= Money() && extra <= Money()) {
        return std::nullopt;
    }

    LoanRebuildTail tail;
    tail.input.loan = loan;
    tail.input.schedule = rows;
    tail.input.payments = read.payments;
    tail.input.otherCharges = read.otherCharges;
    tail.storedRows = rows;
    RebuildReplayStart& s = tail.start;
    s.LoanBal = stored.LoanBal;
    s.ScheduleBal = scheduleBal;
    s.TotPay = stored.TotPay;
    s.TotCharge = stored.TotCharge;
    s.TotDiscAmt = stored.TotDiscAmt;
    s.PayExtra = stored.PayExtra;
    s.LastPaymentDate = stored.LastPaymentDate;
    s.LastPaymentNo = stored.LastPaymentNo;
    s.InterestBefore = *stored.TotLoanInt - tailInterest;
    s.PaymentChargesCollector = read.paymentChargesAbove;
    s.PaymentChargesInt = read.paymentChargesBelow;
    if (!removed) return tail;

    // Without the removed payment: its instalment is taken off the rows it was laid on, from
    // the last back, as it was laid on them from the first. That is the state the payment
    // started from when it added nothing else (no extra principal) and the one before it put
    // an instalment on the rows and paid no extra principal either: that one's last step left
    // the schedule balance on its last row and every later one.
    const RebuildPayment& before = *read.last;
    if (extra > Money() || rd(before.InstalAmt) <= Money() || rd(before.PayExtra) > Money()) return std::nullopt;
    QVector<RebuildSchRow>& start = tail.input.schedule;
    Money left = instal;
    for (int i = open; i > 0 && left > Money(); --i) {
        RebuildSchRow& r = start[i];
        const Money paid = rd(r.Payment);
        const Money off = paid < left ? paid : left;
        left -= off;
        const Money nw = paid - off, interest = rd(r.InterestAmt);
        r.Payment = nw;
        r.InterestPayment = nw.isZero() ? Money() : nw > interest ? interest : nw;
        r.CapitalPayment = nw - r.InterestPayment;
    }
    // The instalment reached no further back than the tail's second row.
    if (left > Money()) return std::nullopt;
    int first = 1;
    while (first < start.size() && !isUnpaid(start[first])) ++first;
    const int lastTouched = rd(start[first].Payment) > Money() ? first : first - 1;
    // The schedule balance before the payment: a Personal Loan's, the instalment more than after
    // it; any other loan's, its loan balance.
    const Money bal = personal ? scheduleBal + instal : removed->OldLoanBal;
    if (lastTouched == 0 && start[0].LoanBal != bal) return std::nullopt;
    for (int i = lastTouched; i < start.size(); ++i) start[i].LoanBal = bal;
    s.LoanBal = removed->OldLoanBal;
    s.ScheduleBal = bal;
    s.TotPay -= instal;
    s.TotCharge -= rd(removed->ChargeAmt);
    s.TotDiscAmt -= rd(removed->DiscAmt);
    s.PayExtra -= extra;
    s.LastPaymentDate = before.PayDate;
    s.LastPaymentNo = before.PayID;
    if (rd(removed->IntAmt) > Money()) s.PaymentChargesInt += rd(removed->IntAmt);
    tail.removedPayId = removed->PayID;
    return tail;
}
