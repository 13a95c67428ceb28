#include "core/money.h"
#include <cmath>
#include <QLocale>
#include <algorithm>

namespace {
constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000};

int64_t divRoundHalfEven(int64_t v, int64_t d)
{
    int64_t q = v / d;
    int64_t r = v % d;
    int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += (v < 0) ? -1 : 1;
    return q;
}
int64_t divRoundHalfAway(int64_t v, int64_t d)
{
    int64_t q = v / d;
    int64_t r = v % d;
    if (2 * (r < 0 ? -r : r) >= d)
        q += (v < 0) ? -1 : 1;
    return q;
}
// Removes the binary noise of a double before decimal rounding (15 significant digits).
double clean(double x)
{
    if (x == 0 || !std::isfinite(x)) return x;
    const double mag = std::pow(10.0, 15 - int(std::floor(std::log10(std::fabs(x)))) - 1);
    return std::round(x * mag) / mag;
}
}

// Largest whole amount held (the ten-thousandths stay inside int64).
constexpr double kMaxWhole = 900000000000000.0;

Money Money::fromDouble(double d)
{
    if (!std::isfinite(d)) return Money();
    d = std::clamp(d, -kMaxWhole, kMaxWhole);
    return fromRaw(int64_t(std::llround(clean(d) * 10000.0)));
}

std::optional<Money> Money::parse(const QString& input)
{
    QString t = input.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return std::nullopt;
    bool neg = false;
    int i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) { neg = t[0] == QLatin1Char('-'); i = 1; }
    // Scientific notation (as some drivers give doubles) goes through double.
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        bool ok = false;
        double d = t.toDouble(&ok);
        if (!ok || !std::isfinite(d) || std::fabs(d) > kMaxWhole) return std::nullopt;
        return fromDouble(d);
    }
    int64_t whole = 0;
    int digits = 0;
    for (; i < t.size() && t[i].isDigit(); ++i, ++digits) {
        whole = whole * 10 + (t[i].unicode() - '0');
        if (whole > int64_t(kMaxWhole)) return std::nullopt;
    }
    int64_t frac = 0;
    int fracDigits = 0;
    int64_t extra = 0; // digits beyond the 4th, for rounding
    bool extraNonZero = false;
    int extraCount = 0;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        for (; i < t.size() && t[i].isDigit(); ++i) {
            int dgt = t[i].unicode() - '0';
            if (fracDigits < 4) { frac = frac * 10 + dgt; ++fracDigits; }
            else {
                if (extraCount == 0) extra = dgt; else if (dgt) extraNonZero = true;
                ++extraCount;
            }
            ++digits;
        }
    }
    if (i != t.size() || digits == 0) return std::nullopt;
    while (fracDigits < 4) { frac *= 10; ++fracDigits; }
    int64_t v = whole * 10000 + frac;
    if (extraCount > 0) {
        if (extra > 5 || (extra == 5 && (extraNonZero || (v % 2 != 0)))) v += 1;
    }
    return fromRaw(neg ? -v : v);
}

Money Money::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return Money();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromWhole(v.toLongLong());
    default: {
        auto m = parse(v.toString());
        return m ? *m : Money();
    }
    }
}

Money Money::roundHalfEven(int decimals) const
{
    if (decimals >= 4) return *this;
    const int64_t d = kPow10[4 - std::max(0, decimals)];
    return fromRaw(divRoundHalfEven(v_, d) * d);
}

Money Money::roundHalfAway(int decimals) const
{
    if (decimals >= 4) return *this;
    const int64_t d = kPow10[4 - std::max(0, decimals)];
    return fromRaw(divRoundHalfAway(v_, d) * d);
}

Money Money::truncate(int decimals) const
{
    if (decimals >= 4) return *this;
    const int64_t d = kPow10[4 - std::max(0, decimals)];
    return fromRaw((v_ / d) * d);
}

QString Money::toPlain(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const int64_t d = kPow10[4 - decimals];
    int64_t r = divRoundHalfAway(v_, d);
    const bool neg = r < 0;
    if (neg) r = -r;
    const int64_t scale = kPow10[decimals];
    QString s = QString::number(r / scale);
    if (decimals > 0)
        s += QLatin1Char('.') + QString::number(r % scale).rightJustified(decimals, QLatin1Char('0'));
    return neg ? QLatin1Char('-') + s : s;
}

QString Money::toDisplay() const
{
    QString plain = toPlain(2);
    const bool neg = plain.startsWith(QLatin1Char('-'));
    if (neg) plain.remove(0, 1);
    const int dot = plain.indexOf(QLatin1Char('.'));
    QString whole = plain.left(dot);
    for (int pos = whole.size() - 3; pos > 0; pos -= 3)
        whole.insert(pos, QLatin1Char(','));
    return (neg ? QStringLiteral("-") : QString()) + whole + plain.mid(dot);
}

QString Money::toSql() const
{
    return toPlain(4);
}

Money Money::times(double f) const
{
    return fromDouble(toDouble() * f);
}

double RoundHalfEven(double value, int decimals)
{
    const double c = clean(value);
    const double p = std::pow(10.0, decimals);
    const double scaled = clean(c * p);
    const double fl = std::floor(scaled);
    const double diff = scaled - fl;
    double r;
    if (diff > 0.5) r = fl + 1;
    else if (diff < 0.5) r = fl;
    else r = (std::fmod(fl, 2.0) == 0) ? fl : fl + 1;
    return r / p;
}

double RoundHalfAway(double value, int decimals)
{
    const double c = clean(value);
    const double p = std::pow(10.0, decimals);
    return std::round(clean(c * p)) / p;
}

int64_t RoundToWhole(double value)
{
    return int64_t(RoundHalfEven(value, 0));
}
