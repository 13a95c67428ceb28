#pragma once
// Fixed-point money: ten-thousandths in an int64, added and compared exactly.
//
// Every computed amount (a rate applied, an interest, an instalment) is a double until it
// becomes an amount, and it becomes one by a single rule: the double is first taken to its
// 15 significant digits, which removes the binary noise of its arithmetic (1.005 is the
// tie it reads as, not 1.00499999...), and only then rounded at the wanted decimal, half to
// even (RoundHalfEven) or half away from zero (RoundHalfAway, fromDouble). Every subsystem
// uses this conversion; none rounds a double on its own.
//
// Arithmetic saturates at the capacity (no wrap, no undefined behaviour on any value).
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class Money {
public:
    // Largest amount held, in ten-thousandths (900,000,000,000,000 whole units).
    static constexpr int64_t kMaxRaw = 9'000'000'000'000'000'000;
    // Largest amount a field accepts: 99,999,999,999.9999, fifteen significant digits at four
    // decimals, which every amount column keeps exactly on every engine (SQLite holds a
    // decimal number in a double and reads it back to fifteen digits).
    static constexpr int64_t kMaxFieldRaw = 999'999'999'999'999;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t tenThousandths) { Money m; m.v_ = clampRaw(tenThousandths); return m; }
    static constexpr Money fromCents(int64_t cents) { return fromRaw(mulSat(cents, 100)); }
    static constexpr Money fromWhole(int64_t units) { return fromRaw(mulSat(units, 10000)); }
    // Nearest ten-thousandth of a double, by the rule above (half away from zero). NaN and
    // infinities give 0; a value beyond the capacity gives the capacity with its sign.
    static Money fromDouble(double d);
    // An amount as typed in a field: "1,234.56", "-12.5", "0.00005" (rounded half to even at
    // the 4th decimal). Thousands separators are accepted; full-width digits, signs, point and
    // commas read as their ASCII forms. Not an amount (nullopt): empty text, any other
    // character (other digits, an exponent), or more than kMaxFieldRaw either way.
    static std::optional<Money> parse(const QString& text);
    // A stored or computed amount's text as a database or a driver gives it: as parse, but any
    // amount within the capacity and exponent forms ("1.0e-05") too.
    static std::optional<Money> fromText(const QString& text);
    // A field value: null/empty gives 0, text or number is read exactly where possible.
    static Money fromVariant(const QVariant& v);

    constexpr int64_t raw() const { return v_; }
    double toDouble() const { return double(v_) / 10000.0; }
    bool isZero() const { return v_ == 0; }

    // Rounding to a number of decimals (0..4).
    Money roundHalfEven(int decimals = 2) const;
    Money roundHalfAway(int decimals = 2) const;
    Money truncate(int decimals = 2) const;

    // "#,##0.00" display form (half away from zero).
    QString toDisplay() const;
    // "0.00" without separators (half away from zero).
    QString toPlain(int decimals = 2) const;
    // Exact SQL literal with four decimals: "-1234.5678".
    QString toSql() const;

    constexpr Money operator+(Money o) const { return fromRaw(addSat(v_, o.v_)); }
    constexpr Money operator-(Money o) const { return fromRaw(addSat(v_, -o.v_)); }
    constexpr Money operator-() const { return fromRaw(-v_); }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    // Multiplication by a whole number is exact (up to the capacity).
    constexpr Money operator*(int64_t n) const { return fromRaw(mulSat(v_, n)); }
    // Scaling by a double (rates): result to the nearest ten-thousandth.
    Money times(double f) const;
    constexpr auto operator<=>(const Money&) const = default;

    static Money min(Money a, Money b) { return a < b ? a : b; }
    static Money max(Money a, Money b) { return a < b ? b : a; }
    Money abs() const { return v_ < 0 ? fromRaw(-v_) : *this; }

private:
    // Every value stays within +-kMaxRaw, so that negation and sums of two never overflow.
    static constexpr int64_t clampRaw(int64_t v) { return v > kMaxRaw ? kMaxRaw : (v < -kMaxRaw ? -kMaxRaw : v); }
    static constexpr int64_t addSat(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r)) return b < 0 ? -kMaxRaw : kMaxRaw;
        return r;
    }
    static constexpr int64_t mulSat(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r)) return ((a < 0) != (b < 0)) ? -kMaxRaw : kMaxRaw;
        return r;
    }
    int64_t v_ = 0;
};

// An amount typed into a box that shows it as "#,##0.00" once left and whose save takes what
// it shows: read as Money::parse reads it (surrounding blanks left out), then at two decimals,
// half away from zero. The save of such a box reads it the same way, whether the box was left.
std::optional<Money> ParseTypedAmount(const QString& text);

// Full-width forms (what an East Asian input method types in full-width mode: digits,
// signs, point, comma, letters) and the ideographic space as their ASCII characters. Every
// reading of a typed number or date goes through it; other non-ASCII characters stay.
QString NarrowFullWidth(const QString& text);

// Rounds a double to n decimals, half to even, after taking it to 15 significant digits.
double RoundHalfEven(double value, int decimals = 2);
// Rounds a double to n decimals, half away from zero, after taking it to 15 significant digits.
double RoundHalfAway(double value, int decimals = 2);
// A whole number read from a field: half to even. NaN gives 0; beyond int64, its limit.
int64_t RoundToWhole(double value);
