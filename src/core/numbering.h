#pragma once
// Document numbering in NumberMast, atomic across workstations.
#include <QString>

// Increments the counter of a NumberMast key in one guarded step and returns the new
// value; a missing row starts at 1 (its PaymentNo "0"). Runs inside the caller's open
// transaction on the connection, or in its own. Throws DbError.
qint64 NextCounter(const QString& key, const QString& conn = QStringLiteral("KestrelConn"));
// The next number of the series code + "#" + prefix, padded to four digits:
// prefix + number, or code + "#" + prefix + number with the flag. Throws DbError.
QString NextDocumentNo(const QString& prefix, const QString& code, bool withCode);
// Pads a number with leading zeros to a width (longer numbers stay whole).
QString PadNumber(qint64 n, int width);
