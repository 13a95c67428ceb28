#pragma once
// Display forms of field values.
#include <QString>
#include <QVariant>

QString NullToEmpty(const QVariant& value);
// "dd-MM-yyyy"; empty for null and for the old system's empty dates (before 1901).
QString FormatDate(const QVariant& value);
// "dd-MM-yyyy hh:mm:ss"; empty for null.
QString FormatDateTime(const QVariant& value);
// "#,##0.00"; "0.00" for null; a text that is not a number comes back unchanged.
QString FormatMoney(const QVariant& value);
// "#,##0.0000"; empty for null.
QString FormatRate(const QVariant& value);
// "0" (a whole number); "0" for null; a text that is not a number comes back unchanged.
QString FormatCount(const QVariant& value);
// "0.00" without separators; empty for null.
QString FormatPlainAmount(const QVariant& value);
// The log form of a time: "hh:mm:ss AM".
QString FormatLogTime(const QDateTime& dt);

// The characters of a text: one beyond U+FFFF counts once, not as its two UTF-16 units.
qsizetype CharacterCount(const QString& text);
// The first n characters of a text, never half of one.
QString LeftCharacters(const QString& text, qsizetype n);
// Where the first n characters of a text end, in UTF-16 units (the text's size when it is shorter).
qsizetype CharacterEnd(const QString& text, qsizetype n);
