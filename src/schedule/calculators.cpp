/*
 * Works out loan terms from the texts of screen fields and hands the results back as texts. Each
 * calculator parses its inputs, computes partly in double and partly in Money, and formats the
 * outcome. Amounts pass through toAmount or fmt2 on the way from double to Money, which fixes
 * where rounding happens; moving such a step can change a result by a cent. The functions share no
 * state, and the two that return a CalcOutcome finish their checks before they write to the
 * fields.
 */
#include "schedule/calculators.h"
#include "core/dates.h"
#include "schedule/periodinterest.h"
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A double as an amount: four decimals, halves to even.
Money toAmount(double d)
{
    return Money::fromDouble(RoundHalfEven(d, 4));
}

// A double formatted with two decimals ("#,##0.00" rounds halves away from zero).
Money fmt2(double d)
{
    return Money::fromDouble(RoundHalfAway(d, 2));
}

bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

// Empty counts as 0; nullopt when not a number.
std::optional<Money> amountOrZero(const QString& s)
{
    if (isBlank(s)) return Money();
    return ParseAmountText(s);
}

} // namespace

std::optional<Money> ParseAmountText(const QString& text)
{
    return Money::parse(text);
}

std::optional<double> ParseRateText(const QString& text)
{
    // Full-width characters are narrowed first so that the pattern below can match them. Commas
    // are dropped wherever they stand, so 1,250.00 and 12,50.00 both read as 1250.
    QString t = NarrowFullWidth(text).trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return std::nullopt;
    // Plain decimal forms only: no exponent, no digits of other scripts.
    static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (!plain.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    // The pattern sets no limit on length, so a run of digits too long for a double is refused
    // here.
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<int> ParseWholeText(const QString& text)
{
    const auto d = ParseRateText(text);
    if (!d) return std::nullopt;
    // The range is checked before the cast, because converting a double that does not fit an int
    // is undefined. Halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
    if (std::fabs(*d) > double(std::numeric_limits<int>::max())) return std::nullopt;
    return int(RoundToWhole(*d));
}

QString PlainAmountText(Money m)
{
    QString s = m.toPlain(4);
    // Zeros are trimmed only behind a decimal point; otherwise 100 would shrink to 1. 1234.5000
    // becomes 1234.5, and 97.0000 becomes 97. and then 97.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

CalcOutcome CalcInstalments(InstalmentFields& f, int roundedInstallment)
{
    CalcOutcome out;
    if (isBlank(f.LoanAmt)) { out.message = QStringLiteral("Loan Amount is required"); return out; }
    if (isBlank(f.InsRate)) { out.message = QStringLiteral("Interest Rate is required"); return out; }
    if (isBlank(f.LoanTerm) || isBlank(f.LoanTerm3)) { out.message = QStringLiteral("Loan Term is required"); return out; }
    if (isBlank(f.LoanTerm2)) { out.message = QStringLiteral("Interest Term is required"); return out; }

    const auto amt = ParseAmountText(f.LoanAmt);
    if (!amt) { out.message = QStringLiteral("Invalid Loan Amt"); return out; }
    const auto rate = ParseRateText(f.InsRate);
    if (!rate) { out.message = QStringLiteral("Invalid Interest Amount"); return out; }
    const auto termD = ParseRateText(f.LoanTerm);
    // The term is kept in two forms: the whole number counts instalments and months of interest,
    // while the unrounded one divides the total further down. A term of 0.4 rounds to 0 and gets
    // the message for zero.
    const auto term = ParseWholeText(f.LoanTerm);
    if (!termD || !term) { out.message = QStringLiteral("Invalid Loan Term Value"); return out; }
    if (*term == 0) { out.message = QStringLiteral("Loan Term cannot in 0"); return out; }
    if (*term < 0 || *termD <= 0) { out.message = QStringLiteral("Invalid Loan Term Value"); return out; }
    const auto grace = ParseWholeText(f.LoanTerm2);
    if (!grace || *grace < 0) { out.message = QStringLiteral("Invalid Interest Term Value"); return out; }

    const Money L = *amt;
    const int T = *term;
    const int T2 = *grace;
    // Nothing in f is written above this point, so a refused input leaves the fields as they came.
    // With no scheme chosen this is the one field written, and the outcome still counts as done.
    f.PayOutAmt2 = QStringLiteral("0");
    out.done = true;

    if (f.DragLoan == 1) {
        // Annuity at the rate of one period, payments at the end of each period.
        const double i = PeriodRate(f.LoanTypeID, *rate);
        const double pv = L.toDouble();
        // A zero rate would make the annuity formula 0/0, so the amount is simply divided by the
        // term. With pv 1000, i 0.01 and 12 periods the payment is 88.85. FirstPayment is not
        // written for this scheme.
        const double pmt = i == 0 ? pv / T : pv * i / (1.0 - std::pow(1.0 + i, -double(T)));
        f.InstallmentAmt = PlainAmountText(Money::fromDouble(RoundHalfEven(pmt, 2)));
        f.LastPayment = QStringLiteral("0");
        f.LoanBal = f.LoanAmt;
        return out;
    }
    if (f.DragLoan != 0) return out;

    // Flat interest: A over all instalments, B over the interest-only ones.
    const double R = toAmount(*rate).toDouble();
    // For 1000 at 12 percent, 12 instalments and 2 interest-only months, a month's interest is 10,
    // so A is 140, B is 20 and the balance is 1140.
    const Money A = toAmount(R / 12.0 * (L.toDouble() / 100.0) * double(T + T2));
    const Money B = toAmount(R / 12.0 * (L.toDouble() / 100.0) * double(T2));
    const Money loanBal = (L + A).roundHalfAway(2);
    f.LoanBal = loanBal.toDisplay();
    // B is taken out because the interest-only months are not part of the instalments: (1000 + 140
    // - 20) / 12 gives 93.33. With roundedInstallment 0 this becomes 93. The clamp keeps the
    // decimals within the four an amount is held to.
    const Money firstFmt = fmt2((L + A - B).toDouble() / *termD);
    const Money first = firstFmt.roundHalfEven(std::clamp(roundedInstallment, 0, 4));
    f.FirstPayment = PlainAmountText(first);
    f.InstallmentAmt = f.FirstPayment;
    // The last payment takes up what rounding left over: 1140 - 20 - (93 + 93 x 10) = 97. With a
    // term of 1 the bracket comes to 0, and the last payment is the whole of loanBal - B.
    const Money last = loanBal - B - (first + first * int64_t(T - 2));
    f.LastPayment = PlainAmountText(last);
    return out;
}

bool CalcLastPayment(const QString& LoanBal, const QString& InstallmentAmt, const QString& LoanTerm,
                     QString& LastPayment)
{
    const auto bal = ParseAmountText(LoanBal);
    const auto term = ParseWholeText(LoanTerm);
    if (!bal || bal->isZero() || !term || *term == 0) return false;
    // An empty instalment counts as 0, which makes the last payment the whole balance; an
    // unreadable one stops the calculation.
    const auto inst = amountOrZero(InstallmentAmt);
    if (!inst) return false;
    LastPayment = (*bal - *inst * int64_t(*term - 1)).toDisplay();
    return true;
}

CalcOutcome CalcLoanAmount(LoanAmountFields& f)
{
    CalcOutcome out;
    // A missing field ends the calculation silently: done stays false and the message stays empty.
    if (isBlank(f.LastPayment) || isBlank(f.InstallmentAmt) || isBlank(f.FirstPayment)
        || isBlank(f.LoanTypeID) || isBlank(f.LoanTerm))
        return out;
    const auto last = ParseAmountText(f.LastPayment);
    if (!last) { out.message = QStringLiteral("Invalid Final Payment Amount"); return out; }
    const auto first = ParseAmountText(f.FirstPayment);
    if (!first) { out.message = QStringLiteral("Invalid First Payment Amount, Please check"); return out; }
    const auto inst = ParseAmountText(f.InstallmentAmt);
    if (!inst) { out.message = QStringLiteral("Invalid Installment Amount"); return out; }
    const auto term = ParseWholeText(f.LoanTerm);
    if (!term) { out.message = QStringLiteral("Invalid Loan Term Value"); return out; }
    const auto iv = ParseIntervalWord(f.LoanTypeID);
    if (!iv) { out.message = QStringLiteral("Invalid repayment interval \"%1\"").arg(f.LoanTypeID); return out; }

    const int T = *term;
    double months = T;
    // The rate is yearly, so the term is turned into months, a week counting as a quarter of one.
    // Twelve instalments at 10-day intervals make 12 x 10 / 30 = 4 months.
    switch (iv->kind) {
    case LoanInterval::Month: months = T; break;
    case LoanInterval::Week: months = double(T) / 4.0; break;
    case LoanInterval::Daily: months = double(T) / 30.0; break;
    case LoanInterval::Days: months = double(T) * iv->days / 30.0; break; // as DAILY: 30 days a month
    }
    const Money M = toAmount(months);
    // First and last payments are given separately, so T - 2 regular instalments lie between them.
    const Money S = *first + *last + *inst * int64_t(T - 2);

    QString rateText = f.InsRate;
    if (f.LoanType < 0) rateText = QStringLiteral("18"); // "Unsecured" chosen
    const auto rate = isBlank(rateText) ? std::optional<double>(0.0) : ParseRateText(rateText);
    if (!rate) { out.message = QStringLiteral("Invalid Interest Amount"); return out; }

    // R is the interest for the whole term in percent: 12 months at 12 a year gives 12.
    const double R = toAmount(M.toDouble() * toAmount(*rate).toDouble() / 12.0).toDouble();
    if (100.0 + R == 0) { out.message = QStringLiteral("Invalid Interest Amount"); return out; }
    double x = S.toDouble() * 10.0 / (100.0 + R);
    if (!std::isfinite(x)) { out.message = QStringLiteral("Invalid Interest Amount"); return out; }
    // x is a tenth of the loan amount, so raising it to a whole number raises the loan to a
    // multiple of 10. A total of 1120 with R 12 gives x = 100 and a loan of 1000; a total of 1100
    // gives 98.21, raised to 99, and a loan of 990.
    if (fmt2(x).raw() % 10000 != 0) x = std::floor(x) + 1.0;

    // The default type and rate are written back only here, after the last check that can fail.
    if (f.LoanType < 0) {
        f.LoanType = 1;
        f.InsRate = rateText;
    }
    f.LoanAmt = PlainAmountText(toAmount(x * 10.0));
    out.done = true;
    return out;
}

void CalcAutoFees(const QString& LoanAmt, const QString& AutoProcessingFeeRate,
                  const QString& AutoStampingFeeRate, QString& ProcessFee, QString& DepositAmt)
{
    if (isBlank(LoanAmt)) return;
    const auto amt = ParseAmountText(LoanAmt);
    if (!amt) return;
    // The two fees are independent, so one unreadable rate does not stop the other. A rate of 1.5
    // on 2000 gives 30.00.
    if (const auto r = ParseRateText(AutoProcessingFeeRate))
        ProcessFee = fmt2(*r * (amt->toDouble() / 100.0)).toDisplay();
    if (const auto r = ParseRateText(AutoStampingFeeRate))
        DepositAmt = fmt2(*r * (amt->toDouble() / 100.0)).toDisplay();
}

std::optional<QString> CalcLoanBalance(const QString& FirstPayment, const QString& InstallmentAmt,
                                       const QString& LoanTerm, const QString& LastPayment,
                                       const QString& TotPay)
{
    const auto first = amountOrZero(FirstPayment);
    const auto inst = amountOrZero(InstallmentAmt);
    const auto last = amountOrZero(LastPayment);
    const auto paid = amountOrZero(TotPay);
    const auto term = isBlank(LoanTerm) ? std::optional<int>(0) : ParseWholeText(LoanTerm);
    if (!first || !inst || !last || !paid || !term) return std::nullopt;
    // One instalment: the loan's only row pays the last payment.
    if (*term == 1) return PlainAmountText(*last - *paid);
    // With 93 first, 93 regular, 12 instalments, 97 last and 200 paid, this is 93 + 930 + 97 - 200
    // = 920. The result is not held at zero, so paying more than the total gives a negative
    // balance.
    return PlainAmountText(*first + *inst * int64_t(*term - 2) + *last - *paid);
}
