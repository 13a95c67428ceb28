/*
 * Works out instalment figures for what-if terms, spreads them over dated rows and keeps those
 * rows in SchMast2. CheckLoanCalcTerms comes first, then CalcLoanPayment; BuildCalcRows needs the
 * figures of that call, and for a Term Loan it writes the final payment back into them. SchMast2
 * also holds the kept copies of real loans' schedules, so the scratch rows are told apart by their
 * key alone, and the deletes here go by that key or its "#LC-" mark.
 */
#include "servicing/calc/loancalc.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/numbering.h"
#include "core/sqltext.h"
#include "schedule/periodinterest.h"
#include "schedule/schedule.h"
#include <cmath>

namespace {
// A computed double as an amount at cents, half to even.
Money cents(double d) { return Money::fromDouble(RoundHalfEven(d, 2)); }
// As a field shows it: two decimals, halves away from zero.
Money shown(Money m) { return m.roundHalfAway(2); }
constexpr int kMaxCalcRows = 100000;
}

QString CheckLoanCalcTerms(const LoanCalcTerms& t)
{
    if (t.LoanTerm == 0) return QStringLiteral("Loan Term cannot in 0");
    // The sum is taken in 64 bits because two large terms would overflow an int and slip under the
    // row limit.
    if (t.LoanTerm < 0 || qint64(t.LoanTerm) + t.LoanTerm2 > kMaxCalcRows) return QStringLiteral("Invalid Loan Term Value");
    if (t.LoanTerm2 < 0) return QStringLiteral("Invalid Grace Period");
    if (!std::isfinite(t.InsRate)) return QStringLiteral("Invalid Interest Amount");
    if (!ParseIntervalWord(t.LoanTypeID)) return QStringLiteral("Invalid repayment interval \"%1\"").arg(t.LoanTypeID);
    if (!IsTypedDateInRange(t.NextDueDate)) return QStringLiteral("Invalid Date format");
    return {};
}

LoanCalcFigures CalcLoanPayment(const LoanCalcTerms& t)
{
    LoanCalcFigures f;
    // Keeps the divisions below defined even when the terms were not checked first.
    const int n = std::max(1, t.LoanTerm);
    const double i = PeriodRate(t.LoanTypeID, t.InsRate);
    if (t.scheme == CalcScheme::HP) {
        f.TotalInterest = Money::fromDouble(t.LoanAmt.toDouble() * i * n);
        f.LoanBal = shown(t.LoanAmt + f.TotalInterest);
        f.InstallmentAmt = shown(Money::fromDouble((t.LoanAmt + f.TotalInterest).toDouble() / n));
        // The last instalment takes up the rounding. 1,000.00 at 0.01 a period over 3 gives
        // interest 30.00, balance 1,030.00 and instalments of 343.33, so the last is 1,030.00 -
        // 686.66 = 343.34.
        f.LastPayment = f.LoanBal - f.InstallmentAmt * (n - 1);
    } else {
        const double a = t.LoanAmt.toDouble();
        // The level-payment formula divides by zero at a zero rate, hence the plain a / n there.
        // 1,000.00 at 0.01 over 3 periods gives 340.02.
        const double pmt = i == 0 ? a / n : a * i / (1.0 - std::pow(1.0 + i, -n));
        f.InstallmentAmt = shown(cents(pmt));
        f.LastPayment = Money();
        f.LoanBal = t.LoanAmt;
    }
    f.InstallmentAmt2 = f.InstallmentAmt;
    return f;
}

QVector<LoanCalcRow> BuildCalcRows(const LoanCalcTerms& t, LoanCalcFigures& f)
{
    QVector<LoanCalcRow> rows;
    const int n = t.LoanTerm, g = t.LoanTerm2;
    if (n < 1 || g < 0) return rows;
    const QVector<QDate> dates = ScheduleDueDates(t.LoanTypeID, t.NextDueDate, n + g);
    // ScheduleDueDates returns an empty list for a word that is no interval, and the loop below
    // indexes one date per row.
    if (dates.size() != n + g) return rows;
    const double i = PeriodRate(t.LoanTypeID, t.InsRate);
    const bool hp = t.scheme == CalcScheme::HP;
    const Money I = hp ? Money::fromDouble(t.LoanAmt.toDouble() * i * n) : Money();
    const Money graceInterest = cents(t.LoanAmt.toDouble() * i);
    // Sum of the digits 1 to n, the divisor that spreads HP interest with the most on the first
    // repaying row.
    const double S = double(n) * (n + 1) / 2.0;
    // An HP balance includes the interest and falls by whole instalments; a Term Loan balance is
    // capital and falls by the capital part.
    Money B = hp ? (t.LoanAmt + I).roundHalfEven(2) : f.LoanBal;
    int G = g;
    rows.reserve(n + g);
    for (int k = 1; k <= n + g; ++k) {
        LoanCalcRow r;
        r.SchID = k;
        r.DueDate = dates[k - 1];
        const bool last = k == n + g;
        if (hp) {
            if (G > 0) {
                r.InterestAmt = graceInterest;
                r.PayableAmt = graceInterest;
            } else {
                // The weight runs from n down to 1 whatever the grace period. With I = 30.00, n =
                // 3 and S = 6 the rows get 15.00, 10.00 and 5.00.
                r.InterestAmt = cents(I.toDouble() / S * (n + g - k + 1));
                const Money P = last ? f.LastPayment : f.InstallmentAmt;
                r.CapitalAmt = P - r.InterestAmt;
                r.PayableAmt = r.CapitalAmt + r.InterestAmt;
                B -= P;
            }
        } else {
            const QDate prev = k > 1 ? dates[k - 2] : QDate();
            r.InterestAmt = FlexiPeriodInterest(B, t.InsRate, PeriodInterestDays(t.LoanTypeID, r.DueDate, prev));
            if (G > 0) {
                // A grace row pays its interest alone, so the capital stays zero and the balance
                // does not move.
                r.PayableAmt = r.InterestAmt;
            } else if (last) {
                // The final row clears whatever balance is left, which absorbs the cents rounded
                // off earlier and any difference from charging by days.
                r.PayableAmt = B + r.InterestAmt;
                f.LastPayment = r.PayableAmt;
                r.CapitalAmt = r.PayableAmt - r.InterestAmt;
                B = Money();
            } else {
                r.PayableAmt = f.InstallmentAmt2;
                // At 12 percent, 1,000.00 over a 31-day month is charged 10.19; an instalment of
                // 340.02 then repays 329.83 and leaves 670.17.
                r.CapitalAmt = r.PayableAmt - r.InterestAmt;
                B -= r.CapitalAmt;
            }
        }
        r.LoanBal = B;
        rows << r;
        if (G > 0) --G;
    }
    return rows;
}

QString DrawLoanCalcKey(const QString& compCode)
{
    return NextDocumentNo(QStringLiteral("LC-"), compCode, true);
}

QVector<LoanCalcRow> WriteCalcSchedule(const QString& key, const QString& compCode, const LoanCalcTerms& t,
                                       LoanCalcFigures& figures)
{
    const QVector<LoanCalcRow> rows = BuildCalcRows(t, figures);
    Transaction tx(Conn2());
    // Removes the key's earlier rows first, otherwise a shorter term would keep the tail of a
    // longer one.
    Exec(QStringLiteral("DELETE FROM SchMast2 WHERE LoanID = ?"), {key});
    for (const LoanCalcRow& r : rows)
        Exec(QStringLiteral("INSERT INTO SchMast2 (SchID, LoanID, CustID, DueDate, PayableAmt, CapitalAmt, InterestAmt, "
                            "LoanBal) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {r.SchID, key, compCode, r.DueDate, r.PayableAmt.toSql(), r.CapitalAmt.toSql(), r.InterestAmt.toSql(),
              r.LoanBal.toSql()});
    tx.commit();
    return ReadCalcSchedule(key);
}

QVector<LoanCalcRow> ReadCalcSchedule(const QString& key)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT SchID, DueDate, PayableAmt, CapitalAmt, InterestAmt, LoanBal "
                                                  "FROM SchMast2 WHERE LoanID = ? ORDER BY DueDate, SchID"),
                                   {key});
    QVector<LoanCalcRow> out;
    for (int i = 0; i < rs.rowCount(); ++i) {
        LoanCalcRow r;
        r.SchID = int(rs.integer(i, "SchID"));
        r.DueDate = rs.date(i, "DueDate").value_or(QDate());
        r.PayableAmt = rs.money(i, "PayableAmt");
        r.CapitalAmt = rs.money(i, "CapitalAmt");
        r.InterestAmt = rs.money(i, "InterestAmt");
        r.LoanBal = rs.money(i, "LoanBal");
        out << r;
    }
    return out;
}

void DeleteCalcSchedule(const QString& key)
{
    if (key.isEmpty()) return;
    Exec(QStringLiteral("DELETE FROM SchMast2 WHERE LoanID = ?"), {key});
}

int RemoveCalcScratchRows()
{
    try {
        return Exec(QStringLiteral("DELETE FROM SchMast2 WHERE LoanID LIKE ? ESCAPE '!'"),
                    {LikeContains(QStringLiteral("#LC-"))});
    } catch (const DbError&) {
        // Swallows the failure so that a start-up clean-up does not stop the caller.
        return -1;
    }
}
