/*
 * Turns values into pieces of SQL text: quoted strings, numbers, dates, checked column names, LIKE
 * patterns and placeholder lists. The number and date functions first settle empty values through
 * one shared test, then convert by type, and throw SqlValueError for what they cannot read, so a
 * bad value stops the statement from being built. LIKE patterns and placeholders are meant to go
 * with bound values.
 */
#include "core/sqltext.h"
#include "core/dates.h"
#include "core/money.h"
#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <QRegularExpression>

namespace {
// A text of blanks counts as empty too, so an untouched input field becomes 0 or null and not an
// error.
bool isEmptyValue(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}
// A bool becomes "1" or "0", where Qt's own conversion would give "true" or "false".
QString variantText(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QString();
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}
}

QString EscapeSqlText(const QString& text)
{
    QString t = text;
    // Doubling the quote keeps it inside the literal: O'Brien becomes O''Brien.
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return t;
}

QString QuoteSql(const QString& value) { return QLatin1Char('\'') + EscapeSqlText(value) + QLatin1Char('\''); }
QString QuoteSql(const char* value) { return QuoteSql(QString::fromUtf8(value)); }
// A null value gives the empty literal '' and not the SQL word null.
QString QuoteSql(const QVariant& value) { return QuoteSql(variantText(value)); }

QString SqlNumber(const QVariant& value)
{
    if (isEmptyValue(value)) return QStringLiteral("0");
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Infinity and NaN have no SQL literal, so they are refused.
        if (!std::isfinite(d)) throw SqlValueError(QStringLiteral("not a number: %1").arg(d));
        // The shortest decimal text that reads back as the same double (0.1, not 0.10000000000000001).
        return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    // Thousands separators are dropped before the check, so "1,234.50" is returned as 1234.50.
    QString t = NarrowFullWidth(value.toString()).trimmed();
    t.remove(QLatin1Char(','));
    // ASCII digits only ([0-9], not \d), and a value a double holds: "1e999" is no number here.
    static const QRegularExpression num(QStringLiteral(R"(^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$)"));
    bool ok = false;
    // A text that misses the pattern becomes NaN and is refused below. One that matches but gives
    // 0 is accepted even if the conversion reports failure, as it may for a number too small for a
    // double.
    const double d = num.match(t).hasMatch() ? t.toDouble(&ok) : std::nan("");
    if (!std::isfinite(d) || (!ok && d != 0))
        throw SqlValueError(QStringLiteral("\"%1\" is not a number").arg(value.toString()));
    // Tidies the typed text and does not print the double, so long numbers keep all their digits.
    // "+.5" becomes 0.5, "-.5" becomes -0.5 and "5." becomes 5.
    if (t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
    if (t.startsWith(QLatin1Char('.'))) t.prepend(QLatin1Char('0'));
    if (t.startsWith(QLatin1String("-."))) t.insert(1, QLatin1Char('0'));
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

QString SqlNumberOrNull(const QVariant& value)
{
    // Differs from SqlNumber only here: empty gives null and not 0.
    if (isEmptyValue(value)) return QStringLiteral("null");
    return SqlNumber(value);
}

QString SqlDate(const QVariant& value)
{
    if (isEmptyValue(value)) return QStringLiteral("null");
    const auto d = DateFromVariant(value);
    if (!d) throw SqlValueError(QStringLiteral("\"%1\" is not a date").arg(value.toString()));
    return QLatin1Char('\'') + d->toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

QString SqlDateTime(const QVariant& value)
{
    if (isEmptyValue(value)) return QStringLiteral("null");
    std::optional<QDateTime> dt;
    if (value.typeId() == QMetaType::QTime) {
        if (value.toTime().isValid()) dt = QDateTime(QDate(1899, 12, 30), value.toTime());
    } else {
        dt = DateTimeFromVariant(value);
        if (!dt) {
            // Tried only after the text failed as a date and time. "2:05 pm" gives hour 2, then
            // 14, and ends as '1899-12-30 14:05:00'; missing seconds count as 0.
            static const QRegularExpression tre(QStringLiteral(R"(^\s*(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?\s*$)"));
            const auto m = tre.match(value.toString());
            if (m.hasMatch()) {
                int h = m.captured(1).toInt();
                const QString ap = m.captured(4).toUpper();
                if (ap == QLatin1String("PM") && h != 12) h += 12;
                // 12 AM is midnight, hour 0, while 12 PM stays 12 through the test above.
                if (ap == QLatin1String("AM") && h == 12) h = 0;
                const QTime t(h, m.captured(2).toInt(), m.captured(3).toInt());
                // "13:00 PM" makes hour 25, which is no valid time, so dt stays empty and the call
                // throws.
                if (t.isValid()) dt = QDateTime(QDate(1899, 12, 30), t);
            }
        }
    }
    if (!dt) throw SqlValueError(QStringLiteral("\"%1\" is not a date").arg(value.toString()));
    return QLatin1Char('\'') + dt->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QLatin1Char('\'');
}

bool IsSqlIdentifier(const QString& name)
{
    // Names cannot be bound as parameters, so they are checked before being joined into SQL. T1
    // passes; 1T and the empty text do not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

QString SqlColumnFromField(const QString& fieldRef, const QString& aliasPrefix)
{
    const int dot = fieldRef.indexOf(QLatin1Char('.'));
    if (!fieldRef.startsWith(QLatin1Char('{')) || !fieldRef.endsWith(QLatin1Char('}')) || dot < 0)
        throw SqlValueError(QStringLiteral("\"%1\" is not a field reference").arg(fieldRef));
    // For "{Customer.Name}" the dot is at 9 and the size is 15, so 4 characters from position 10
    // give Name. A second dot would land in the column part and fail the check below.
    const QString column = fieldRef.mid(dot + 1, fieldRef.size() - dot - 2);
    if (!IsSqlIdentifier(column) || !IsSqlIdentifier(fieldRef.mid(1, dot - 1)))
        throw SqlValueError(QStringLiteral("\"%1\" is not a field reference").arg(fieldRef));
    if (!aliasPrefix.isEmpty() && !IsSqlIdentifier(aliasPrefix.endsWith(QLatin1Char('.')) ? aliasPrefix.chopped(1) : aliasPrefix))
        throw SqlValueError(QStringLiteral("\"%1\" is not an alias").arg(aliasPrefix));
    // The prefix is joined as given, so a table alias has to bring its own dot: "c." gives c.Name.
    return aliasPrefix + column;
}

QString LikeEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        // The escape sign itself is escaped too: "50%!" becomes "50!%!!". The query must say
        // ESCAPE '!' for this to work, and quotes are left alone, so bind the result or pass it
        // through QuoteSql.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') || c == QLatin1Char('!'))
            out += QLatin1Char('!');
        out += c;
    }
    return out;
}

QString LikeContains(const QString& text)
{
    // An empty text gives "%%", which matches every value that is not null.
    return QLatin1Char('%') + LikeEscape(text) + QLatin1Char('%');
}

QString SqlPlaceholders(int n)
{
    QString s;
    s.reserve(3 * n);
    // The comma goes before each item but the first: 3 gives "?, ?, ?" and 0 gives an empty text.
    for (int i = 0; i < n; ++i) s += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return s;
}
