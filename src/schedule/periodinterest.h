#pragma once
// The days of interest one repayment period charges on a reducing balance (Flexi
// Loans). The schedule, the instalment calculator, the loan rebuild and the loan
// application's calculator all charge a period through these, so that they agree.
#include <QDate>
#include <QString>

// Days of interest of the period that ends on `due`:
//  - MONTH, and a word that is no interval: the days of the due date's month;
//  - WEEK, DAILY, n DAYS: the days since the previous due date, or, for the first
//    period (previousDue null), one interval's days (7, 1, n).
// Never below 0. The word is read without regard to letter case.
int PeriodInterestDays(const QString& intervalWord, const QDate& due, const QDate& previousDue = QDate());

// The interest rate of one period, for a level instalment: MONTH (and a word that is
// no interval) the yearly rate / 100 / 12; WEEK, DAILY, n DAYS the yearly rate / 100
// / 365 x the days of one interval.
double PeriodRate(const QString& intervalWord, double yearlyRatePercent);
