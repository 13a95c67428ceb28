#pragma once
// Document numbering in NumberMast, atomic across workstations.
#include <QString>
#include <functional>
#include <optional>

// Whether a number of a series is already used by a stored code (a counter behind its
// codes after a restored backup or a hand edit); the counter then moves past it.
using NumberTaken = std::function<bool(qint64 n)>;

// Increments the counter of a NumberMast key in one guarded step and returns the new
// value; a missing, null or empty counter counts as 0 (a new row gets PaymentNo "0"), and
// numbers that taken reports are skipped. A counter that holds anything but digits is
// refused with a message naming the key and its value. Runs inside the caller's open
// transaction on the connection, or in its own. Throws DbError.
qint64 NextCounter(const QString& key, const QString& conn = QStringLiteral("KestrelConn"), const NumberTaken& taken = {});
// The next number of the series code + "#" + prefix, padded to four digits:
// prefix + number, or code + "#" + prefix + number with the flag. Throws DbError.
QString NextDocumentNo(const QString& prefix, const QString& code, bool withCode, const NumberTaken& taken = {});
// Pads a number with leading zeros to a width (longer numbers stay whole).
QString PadNumber(qint64 n, int width);
// Takes the write lock of the NumberMast row key (to the end of the open transaction) and
// reads its LoanNo column, in one statement; nullopt when there is no such row. Throws DbError.
std::optional<QString> LockCounterRow(const QString& key, const QString& conn);
// LockCounterRow's statement on the connection (its one marker the key), for a caller that
// sends it with other statements; the caller notes the lock first (NoteCounterLocked).
QString LockCounterRowSql(const QString& conn);
// A counter as stored: digits only, surrounding blanks allowed; empty counts as 0. None for
// anything else.
std::optional<qint64> CounterValue(const QString& stored);
// The message of a counter that holds no number.
QString CounterNotANumberMessage(const QString& key, const QString& stored);
