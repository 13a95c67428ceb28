#pragma once
// The start-up date check. The program reads and writes dates day first by itself
// (dd-MM-yyyy), whatever the workstation's locale; the check refuses only a set-up in
// which that conversion would not hold. Also the range of a typed date, which every date
// box and every schedule keeps to.
#include <QDate>
#include <QString>
#include <optional>

// Empty when dates are read and written day first; otherwise the message to show.
QString PcDateFormatProblem();
// True when the check passes; the message of a refusal in *message.
bool CheckPcDateFormat(QString* message = nullptr);

// Typed dates run from 01-01-1901 (earlier ones are the old system's empty dates, shown
// empty) to 31-12-2100.
QDate FirstTypedDate();
QDate LastTypedDate();
// True for a valid date inside the range.
bool IsTypedDateInRange(const QDate& date);
// The date of a typed text (day first, as ParseDate reads it) when it lies inside the
// range; nullopt for a text that is not a date or a date outside it.
std::optional<QDate> ParseTypedDate(const QString& text);
