/*
 * Both functions parse the interval word first and treat an unparsed one as monthly; for other
 * intervals the rate is built on the day count.
 */
#include "schedule/periodinterest.h"
#include "core/dates.h"
#include <algorithm>

int PeriodInterestDays(const QString& intervalWord, const QDate& due, const QDate& previousDue)
{
    const auto iv = ParseIntervalWord(intervalWord);
    if (!iv || iv->kind == LoanInterval::Month)
        return due.isValid() ? DaysInMonth(due.month(), due.year()) : 0;
    // Due dates out of order count as 0 days, so interest never turns negative.
    if (previousDue.isValid() && due.isValid()) return int(std::max<qint64>(0, previousDue.daysTo(due)));
    switch (iv->kind) {
    case LoanInterval::Week: return 7;
    case LoanInterval::Daily: return 1;
    case LoanInterval::Days: return iv->days;
    case LoanInterval::Month: break;
    }
    return 0;
}

double PeriodRate(const QString& intervalWord, double yearlyRatePercent)
{
    const auto iv = ParseIntervalWord(intervalWord);
    if (!iv || iv->kind == LoanInterval::Month) return yearlyRatePercent / 100.0 / 12.0;
    // Null dates select the fixed interval length: 12% over 14 DAYS gives 0.12 / 365 x 14, about
    // 0.0046.
    return yearlyRatePercent / 100.0 / 365.0 * PeriodInterestDays(intervalWord, QDate(), QDate());
}
