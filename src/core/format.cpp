/*
 * Turns field values into display text and measures or cuts text by whole characters. The value
 * formatters settle null first, then choose a path by the variant's type. Amounts go through
 * Money, and doubles beyond its range are rounded and printed as doubles with the same two
 * decimals. Rates and counts are parsed to a finite double instead, and text that does not parse
 * is handed back as it came. The character functions share one surrogate-pair test, so a count and
 * a cut agree.
 */
#include "core/format.h"
#include "core/dates.h"
#include "core/money.h"
#include <cmath>

namespace {
bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A finite number, or nothing (a text that is no number, "inf", "nan", a date...).
std::optional<double> asDouble(const QVariant& v)
{
    bool ok = false;
    double d = 0;
    if (v.typeId() == QMetaType::QString) {
        QString t = NarrowFullWidth(v.toString()).trimmed();
        t.remove(QLatin1Char(','));
        d = t.toDouble(&ok);
    } else {
        d = v.toDouble(&ok);
    }
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Numbers beyond what Money holds are shown through double.
constexpr double kMoneyLimit = double(Money::kMaxRaw) / 10000.0;
// Integers and texts take the Money path whatever their size. Infinity and NaN also give false.
bool beyondMoney(const QVariant& v)
{
    if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float) return false;
    return std::fabs(v.toDouble()) >= kMoneyLimit && std::isfinite(v.toDouble());
}

// Expects plain digits with at most a leading minus. The sign is set aside, or "-123456.00" would
// become "-,123,456.00". For "1234567.89" the dot is at 7 and commas go in at 4, then 1; working
// leftwards keeps the positions still to come valid.
QString groupThousands(QString plain)
{
    const bool neg = plain.startsWith(QLatin1Char('-'));
    if (neg) plain.remove(0, 1);
    int dot = plain.indexOf(QLatin1Char('.'));
    if (dot < 0) dot = plain.size();
    for (int pos = dot - 3; pos > 0; pos -= 3)
        plain.insert(pos, QLatin1Char(','));
    return neg ? QLatin1Char('-') + plain : plain;
}
}

QString NullToEmpty(const QVariant& value)
{
    if (isNull(value)) return QString();
    // QVariant would write a Bool as "true" or "false".
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

QString FormatDate(const QVariant& value)
{
    if (isNull(value)) return QString();
    const auto d = DateFromVariant(value);
    if (!d || d->year() < kEmptyDateYear) return QString();
    return d->toString(QStringLiteral("dd-MM-yyyy"));
}

// Has no lower limit on the year, unlike FormatDate.
QString FormatDateTime(const QVariant& value)
{
    if (isNull(value)) return QString();
    const auto d = DateTimeFromVariant(value);
    if (!d) return QString();
    return d->toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
}

QString FormatMoney(const QVariant& value)
{
    if (isNull(value)) return QStringLiteral("0.00");
    if (beyondMoney(value)) return groupThousands(QString::number(RoundHalfAway(value.toDouble(), 2), 'f', 2));
    if (value.typeId() == QMetaType::QString) {
        const auto m = Money::fromText(value.toString());
        if (!m) return value.toString().trimmed().isEmpty() ? QStringLiteral("0.00") : value.toString();
        return m->toDisplay();
    }
    return Money::fromVariant(value).toDisplay();
}

QString FormatRate(const QVariant& value)
{
    if (isNull(value)) return QString();
    const auto d = asDouble(value);
    if (!d) return value.toString();
    // + 0.0 turns a negative zero ("-0.0000") into zero.
    return groupThousands(QString::number(RoundHalfAway(*d, 4) + 0.0, 'f', 4));
}

QString FormatCount(const QVariant& value)
{
    if (isNull(value)) return QStringLiteral("0");
    const auto d = asDouble(value);
    if (!d) return value.toString();
    const double r = RoundHalfAway(*d, 0);
    // A cast to qint64 is undefined beyond about 9.22e18, so larger numbers are printed from the
    // double.
    if (std::fabs(r) >= 9e18) return QString::number(r, 'f', 0);
    return QString::number(qint64(r));
}

QString FormatPlainAmount(const QVariant& value)
{
    if (isNull(value)) return QString();
    if (beyondMoney(value)) return QString::number(RoundHalfAway(value.toDouble(), 2), 'f', 2);
    if (value.typeId() == QMetaType::QString) {
        const auto m = Money::fromText(value.toString());
        return m ? m->toPlain(2) : value.toString();
    }
    return Money::fromVariant(value).toPlain(2);
}

QString FormatLogTime(const QDateTime& dt)
{
    // Hour 0 gives 12 AM, hour 12 gives 12 PM and 13 gives 01 PM.
    int h = dt.time().hour();
    const QString ap = h < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    h = h % 12;
    if (h == 0) h = 12;
    return QStringLiteral("%1:%2:%3 %4").arg(h, 2, 10, QLatin1Char('0'))
        .arg(dt.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(dt.time().second(), 2, 10, QLatin1Char('0')).arg(ap);
}

namespace {
// A surrogate without its partner is no pair and counts as one character.
bool pairAt(const QString& text, qsizetype i)
{
    return i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate();
}
}

qsizetype CharacterCount(const QString& text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (pairAt(text, i)) ++i;
    return n;
}

// For a letter, an emoji and a letter, n = 2 gives 3: one unit plus two. Zero or a negative n
// gives 0.
qsizetype CharacterEnd(const QString& text, qsizetype n)
{
    qsizetype i = 0;
    for (qsizetype k = 0; k < n && i < text.size(); ++k) i += pairAt(text, i) ? 2 : 1;
    return i;
}

QString LeftCharacters(const QString& text, qsizetype n) { return text.left(CharacterEnd(text, qMax<qsizetype>(n, 0))); }
