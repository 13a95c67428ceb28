/*
 * Turns the texts of an application's terms into its instalment, last payment and balance.
 * CalculateInstallment parses and checks the inputs first, then takes either the flat-interest
 * branch or the Flexi branch, which sizes a level payment and runs FlexiWalk to find what the last
 * period must pay. Results go into the terms only after the last possible refusal, so a refused
 * call leaves them as they were. Ratios are worked out in double and rounded half to even on the
 * way back to Money.
 */
#include "applications/appcalc.h"
#include "core/dates.h"
#include "schedule/calculators.h"
#include "schedule/periodinterest.h"
#include "schedule/schedule.h" // FlexiPeriodInterest
#include <cmath>

namespace {
bool blank(const QString& s) { return s.trimmed().isEmpty(); }

AppCalcOutcome refuse(const char* field, const QString& message)
{
    return AppCalcOutcome{false, message, QString::fromLatin1(field)};
}

// A double as an amount: four decimals, halves to even.
Money amount4(double d) { return Money::fromDouble(RoundHalfEven(d, 4)); }
// Rounded to cents, halves to even.
Money cents(double d) { return Money::fromDouble(RoundHalfEven(d, 2)); }
} // namespace

QVector<FlexiPeriod> FlexiWalk(Money amount, double rate, int n, Money instalment, const QString& intervalWord,
                               const QDate& firstDue)
{
    QVector<FlexiPeriod> out;
    const auto iv = ParseIntervalWord(intervalWord);
    if (!iv || n < 1 || !firstDue.isValid()) return out;
    Money B = amount;
    QDate previous;
    for (int k = 0; k < n; ++k) {
        FlexiPeriod p;
        // Each due date steps from the one before it (a month end reached stays a month end).
        p.due = k == 0 ? firstDue : AddInterval(*iv, previous);
        // In the first period previous is still a null date, so PeriodInterestDays gets no earlier
        // due date to count from.
        p.days = PeriodInterestDays(intervalWord, p.due, previous);
        p.balance = B;
        p.interest = FlexiPeriodInterest(B, rate, p.days);
        // The last period pays the whole balance plus its interest, which brings the next line to
        // zero. With n = 1 the instalment passed in is not used at all.
        p.payment = k + 1 < n ? instalment : B + p.interest;
        // Interest above the payment makes the balance grow: 1,000.00 with 20.00 interest and a
        // payment of 15.00 becomes 1,005.00.
        B = B - p.payment + p.interest;
        previous = p.due;
        out << p;
    }
    return out;
}

AppCalcOutcome CalculateInstallment(ApplicationTerms& t)
{
    if (blank(t.LoanAmt)) return refuse("LoanAmt", QStringLiteral("Loan Amount is required"));
    if (blank(t.InsRate)) return refuse("InsRate", QStringLiteral("Interest Rate is required"));
    if (blank(t.LoanTerm)) return refuse("LoanTerm", QStringLiteral("Loan Term is required"));
    if (blank(t.LoanTerm3)) return refuse("LoanTerm3", QStringLiteral("Bullet Term is required"));
    if (blank(t.NextDueDate)) return refuse("NextDueDate", QStringLiteral("Expected Installment Date is required"));
    // This stands after the blank checks, so a missing input gives its message even when no scheme
    // is chosen.
    if (t.DragLoan != 0 && t.DragLoan != 1) return {};

    const auto A = ParseAmountText(t.LoanAmt);
    if (!A || *A < Money()) return refuse("LoanAmt", QStringLiteral("Invalid Loan Amt"));
    const auto rate = ParseRateText(t.InsRate);
    if (!rate || *rate < 0) return refuse("InsRate", QStringLiteral("Invalid Interest Amount"));
    const auto n = ParseWholeText(t.LoanTerm);
    if (!n || *n < 0) return refuse("LoanTerm", QStringLiteral("Invalid Loan Term Value"));
    // A term of 0 must stop here because the flat-interest branch divides by the term when the
    // bullet term is 0.
    if (*n == 0) return refuse("LoanTerm", QStringLiteral("Loan Term cannot in 0"));
    const auto b = ParseWholeText(t.LoanTerm3);
    if (!b || *b < 0) return refuse("LoanTerm3", QStringLiteral("Invalid Loan Bullet Term Value"));
    if (*b > *n) return refuse("LoanTerm3", QStringLiteral("Bullet Term cannot more than Loan Term"));
    const auto due = ParseDate(t.NextDueDate);
    if (!due) return refuse("NextDueDate", QStringLiteral("Invalid Date format"));
    // The interval is checked for both schemes, although only the Flexi branch computes with it.
    if (!ParseIntervalWord(t.LoanTypeID))
        return refuse("LoanTypeID", QStringLiteral("Invalid repayment interval \"%1\"").arg(t.LoanTypeID));

    const double r = amount4(*rate).toDouble();
    if (t.DragLoan == 0) {
        const int periods = *b == 0 ? *n : *b;
        // 10,000.00 at 6 over 7 periods, bullet term 0: interest 350.00, balance 10,350.00,
        // instalment 1,478.57, last payment 10,350.00 - 6 x 1,478.57 = 1,478.58. With 12,000.00 at
        // 6, term 12 and bullet term 3: interest 180.00, instalment 60.00, last payment 12,180.00
        // - 11 x 60.00 = 11,520.00.
        const Money interest = amount4(r / 12.0 * (A->toDouble() / 100.0) * double(periods));
        const Money bal = *A + interest;
        const Money inst = cents((*b == 0 ? bal : interest).toDouble() / double(periods));
        const Money last = bal - inst * int64_t(*n - 1);
        t.LoanBal = bal.toDisplay();
        t.InstallmentAmt = inst.toDisplay();
        t.LastPayment = last.toDisplay();
        return {true, {}, {}};
    }

    // In the flat-interest branch 0 means no bullet term, but here the bullet term is the divisor
    // of the level payment.
    if (*b == 0) return refuse("LoanTerm3", QStringLiteral("Bullet Term cannot in 0"));
    const double i = PeriodRate(t.LoanTypeID, r);
    const double pv = A->toDouble();
    // At a rate of 0 the annuity formula would be 0 / 0, so the amount is divided evenly instead.
    const Money inst = cents(i == 0 ? pv / *b : pv * i / (1.0 - std::pow(1.0 + i, -double(*b))));
    const QVector<FlexiPeriod> walk = FlexiWalk(*A, r, *n, inst, t.LoanTypeID, *due);
    if (walk.isEmpty()) return refuse("LoanTypeID", QStringLiteral("Invalid repayment interval \"%1\"").arg(t.LoanTypeID));
    t.InstallmentAmt = PlainAmountText(inst);
    t.LastPayment = PlainAmountText(walk.last().payment);
    t.LoanBal = t.LoanAmt;
    return {true, {}, {}};
}

bool ComputeTotalLoanAmount(const QString& LoanAmt2, const QString& TopUpAmt, QString& LoanAmt)
{
    if (blank(LoanAmt2) || blank(TopUpAmt)) return false;
    const auto a = ParseAmountText(LoanAmt2);
    const auto m = ParseAmountText(TopUpAmt);
    if (!a || !m) return false;
    LoanAmt = (*a + *m).toDisplay();
    return true;
}
