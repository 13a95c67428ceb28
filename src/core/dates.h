#pragma once
// Dates: strict day-first text forms, repayment intervals, the calendar.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// Parses a date text day first: "dd-MM-yyyy" (also "/" or "." as separator, one-digit
// day and month), or the stored forms "yyyy-MM-dd[ hh:mm:ss]" / ISO. Never guesses
// month-first. A time part is ignored. "ddMMyyyy" run together is read too, for a year
// from 1901 to 2100.
std::optional<QDate> ParseDate(const QString& text);
// As ParseDate, keeping a time of day when one is given.
std::optional<QDateTime> ParseDateTime(const QString& text);
// A field value (QDate, QDateTime or a stored date text) as a date.
std::optional<QDate> DateFromVariant(const QVariant& v);
// Called at a process's start, before any thread: where TZ is unset, names the system's zone
// file in it, so that the C library reads the zone once, not at every local time (Qt asks it
// to look again at each one). The zone is the same.
void PinLocalTimeZone();
// The number written by `count` ASCII digits of t from `from`; -1 when one of them is not a
// digit or the text ends before them.
int DigitsAt(QStringView t, qsizetype from, int count);
// Writes a date of a four-digit year as "yyyy-MM-dd" in ten characters at `at`; false (nothing
// written) for another year or an invalid date.
bool WriteIsoDate(const QDate& d, char16_t* at);
// The stored text of a date and time, "yyyy-MM-dd hh:mm:ss" (empty when it is invalid).
QString StoredDateTimeText(const QDateTime& dt);
std::optional<QDateTime> DateTimeFromVariant(const QVariant& v);

// The year before which a date is one of the old system's empty dates.
constexpr int kEmptyDateYear = 1901;

// A repayment interval word: "MONTH", "WEEK", "DAILY" or n followed by "DAYS" (n >= 1).
struct LoanInterval {
    enum Kind { Month, Week, Daily, Days } kind = Month;
    int days = 0; // for Days
};
std::optional<LoanInterval> ParseIntervalWord(const QString& word);

// Steps a date by one repayment interval; false (with a message) when the word cannot
// be read. MONTH keeps the day or moves back to the target month's last day.
bool AddLoanInterval(const QString& word, const QDate& base, QDate& result, bool backwards,
                     QString* error = nullptr);
QDate AddInterval(const LoanInterval& iv, const QDate& base, bool backwards = false);

// Days of a month in the real calendar.
int DaysInMonth(int month, int year);

// A repayment interval word in the one form every rule compares: trimmed and upper
// case ("Month" is "MONTH", " 14days" is "14DAYS").
QString NormalizeIntervalWord(const QString& word);
