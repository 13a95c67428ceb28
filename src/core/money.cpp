/*
 * Money is held as a 64-bit count of ten-thousandths, and this code reads, rounds and prints it.
 * Text is read digit by digit in integers and goes through double only for an exponent, while
 * doubles lose their binary noise before they are scaled. Rounding a Money divides the raw count
 * by a power of ten, adjusts the quotient and multiplies back. The last functions apply the same
 * two rounding rules to plain doubles.
 */
#include "core/money.h"
#include <iterator>
#include <cmath>
#include <QLocale>
#include <algorithm>
#include <limits>

namespace {
// Indexed by 4 minus the decimals kept: two decimals give 100 raw units per step.
constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000};

// Division truncates toward zero, so a tie moves the quotient only when it is odd: 12350 / 100
// gives 124, and 12450 / 100 also gives 124.
int64_t divRoundHalfEven(int64_t v, int64_t d)
{
    int64_t q = v / d;
    int64_t r = v % d;
    int64_t twice = 2 * (r < 0 ? -r : r);
    // The direction comes from v because q may be 0 and carry no sign: -60 / 100 must become -1.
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
// Takes a double to its 15 significant digits, removing the binary noise of its arithmetic.
double clean(double x)
{
    if (x == 0 || !std::isfinite(x)) return x;
    const double ax = std::fabs(x);
    int e = int(std::floor(std::log10(ax)));
    // Just below a power of ten, log10 rounds up to its exponent (log10(99999999999.9999)
    // gives 11), which would keep a digit fewer.
    if (ax < std::pow(10.0, e)) --e;
    else if (ax >= std::pow(10.0, e + 1)) ++e;
    // Decimals that leave 15 significant digits: 123.45 has exponent 2, so 12.
    const int scale = 15 - e - 1;
    // So small a magnitude has no noise that shows at any decimal kept here, and 10^scale
    // would not be finite.
    if (scale > 300) return x;
    const double mag = std::pow(10.0, scale);
    return std::round(x * mag) / mag;
}

// QChar::isDigit also accepts digits of other scripts, for which subtracting '0' gives a wrong
// value.
bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// A decimal amount: [sign] digits [. digits], with an exponent only when allowed. The limit
// is in ten-thousandths and holds after the 5th decimal has rounded the 4th (half to even).
std::optional<Money> readAmount(const QString& input, int64_t limitRaw, bool allowExponent)
{
    QString t = NarrowFullWidth(input).trimmed();
    // Commas go wherever they stand; grouping is not checked.
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return std::nullopt;
    int i = 0;
    bool neg = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) { neg = t[0] == QLatin1Char('-'); i = 1; }
    const int64_t limitWhole = limitRaw / 10000;
    int64_t whole = 0;
    int digits = 0;
    for (; i < t.size() && isAsciiDigit(t[i]); ++i, ++digits) {
        whole = whole * 10 + (t[i].unicode() - '0');
        // Testing after each digit stops a long input before whole can overflow.
        if (whole > limitWhole) return std::nullopt;
    }
    int64_t frac = 0;
    int fracDigits = 0;
    int extra = 0; // the 5th decimal, for rounding
    bool extraNonZero = false;
    int extraCount = 0;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        for (; i < t.size() && isAsciiDigit(t[i]); ++i, ++digits) {
            const int dgt = t[i].unicode() - '0';
            if (fracDigits < 4) { frac = frac * 10 + dgt; ++fracDigits; }
            else {
                // Later digits only tell an exact tie from more than half: 0.00005 reads as 0, but
                // 0.000051 as 0.0001.
                if (extraCount == 0) extra = dgt; else if (dgt) extraNonZero = true;
                ++extraCount;
            }
        }
    }
    // Counts both sides of the point, so ".5" and "5." pass while "-" and "." do not.
    if (digits == 0) return std::nullopt;
    if (i != t.size()) {
        // An exponent (as a driver may write a double): read through double, within the limit.
        if (!allowExponent || (t[i] != QLatin1Char('e') && t[i] != QLatin1Char('E'))) return std::nullopt;
        int j = i + 1;
        if (j < t.size() && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+'))) ++j;
        if (j == t.size()) return std::nullopt;
        for (; j < t.size(); ++j)
            if (!isAsciiDigit(t[j])) return std::nullopt;
        bool ok = false;
        const double d = t.toDouble(&ok);
        // Must come before fromDouble, which clamps a value out of range instead of refusing it.
        if (!std::isfinite(d) || std::fabs(d) * 10000.0 > double(limitRaw)) return std::nullopt;
        if (!ok && d != 0) return std::nullopt;
        const Money m = Money::fromDouble(d); // an underflow reads as 0
        if (m.abs().raw() > limitRaw) return std::nullopt;
        return m;
    }
    while (fracDigits < 4) { frac *= 10; ++fracDigits; }
    int64_t v = whole * 10000 + frac;
    if (extraCount > 0 && (extra > 5 || (extra == 5 && (extraNonZero || (v % 2 != 0))))) v += 1;
    if (v > limitRaw) return std::nullopt;
    return Money::fromRaw(neg ? -v : v);
}
}

QString NarrowFullWidth(const QString& text)
{
    // The full-width forms keep ASCII order, so one offset serves them: U+FF11 becomes 0x31, '1'.
    // The ideographic space lies outside that range.
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) c = QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x3000) c = QLatin1Char(' ');
    }
    return out;
}

Money Money::fromDouble(double d)
{
    // NaN would pass through clamp unchanged and leave llround without a defined result.
    if (!std::isfinite(d)) return Money();
    constexpr double kMax = double(kMaxRaw) / 10000.0;
    d = std::clamp(d, -kMax, kMax);
    // Within +-9e18 after scaling, so llround is defined.
    return fromRaw(int64_t(std::llround(clean(d) * 10000.0)));
}

std::optional<Money> Money::parse(const QString& input)
{
    return readAmount(input, kMaxFieldRaw, false);
}

std::optional<Money> Money::fromText(const QString& input)
{
    return readAmount(input, kMaxRaw, true);
}

// Gives no value for unreadable text, so a caller can tell it from a typed zero; 2.345 becomes
// 2.35.
std::optional<Money> ParseTypedAmount(const QString& text)
{
    const auto m = Money::parse(text.trimmed());
    if (!m) return std::nullopt;
    return m->roundHalfAway(2);
}

// Null, invalid and unreadable values all give a default Money, so callers that must detect bad
// text need fromText.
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
        return fromWhole(v.toLongLong());
    case QMetaType::ULongLong: {
        // Capped first, since a direct conversion would turn values above the int64 maximum
        // negative.
        const qulonglong u = v.toULongLong();
        return fromWhole(u > qulonglong(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max() : int64_t(u));
    }
    default: {
        auto m = fromText(v.toString());
        return m ? *m : Money();
    }
    }
}

// Four or more decimals change nothing, as no more are stored; negative counts act as 0.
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

// Cuts toward zero, so -1.2399 becomes -1.23 at two decimals.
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
    const int64_t r = divRoundHalfAway(v_, d);
    // Written from the last digit back, in one go.
    uint64_t u = r < 0 ? 0 - uint64_t(r) : uint64_t(r);
    // Room for 20 digits, a point and a sign.
    char16_t text[24];
    char16_t* at = std::end(text);
    for (int i = 0; i < decimals; ++i, u /= 10) *--at = char16_t(u'0' + u % 10);
    if (decimals > 0) *--at = u'.';
    // Runs at least once, so 0.05 gets its leading zero. The sign follows the rounded value, so
    // -0.004 prints as "0.00" at two decimals.
    do {
        *--at = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (r < 0) *--at = u'-';
    return QString(reinterpret_cast<const QChar*>(at), std::end(text) - at);
}

QString Money::toDisplay() const
{
    QString plain = toPlain(2);
    const bool neg = plain.startsWith(QLatin1Char('-'));
    // With the sign left in, -123 would be grouped as "-,123".
    if (neg) plain.remove(0, 1);
    const int dot = plain.indexOf(QLatin1Char('.'));
    QString whole = plain.left(dot);
    // Working from the right keeps the remaining positions valid: 1234567 becomes 1234,567, then
    // 1,234,567.
    for (int pos = whole.size() - 3; pos > 0; pos -= 3)
        whole.insert(pos, QLatin1Char(','));
    return (neg ? QStringLiteral("-") : QString()) + whole + plain.mid(dot);
}

// Four decimals write the stored value exactly, without grouping.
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
    // Scaling brings new noise: 1.005 * 100 falls just below 100.5, and the tie would be missed
    // without a second clean.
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
    // Range tests follow the rounding because converting a double outside int64 is undefined;
    // infinities end at the limits.
    const double r = RoundHalfEven(value, 0);
    if (std::isnan(r)) return 0;
    // 2^63 is the first double beyond int64; -2^63 itself is int64's lowest value.
    if (r >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return int64_t(r);
}
