#pragma once
// Fixed-point money: ten-thousandths in an int64, added and compared exactly.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t tenThousandths) { Money m; m.v_ = tenThousandths; return m; }
    static constexpr Money fromCents(int64_t cents) { return fromRaw(cents * 100); }
    static constexpr Money fromWhole(int64_t units) { return fromRaw(units * 10000); }
    // Nearest ten-thousandth of a double (half away from zero).
    static Money fromDouble(double d);
    // Parses "1,234.56", "-12.5", "0.00005" (rounded half to even at the 4th decimal).
    // Empty text is not a number. Thousands separators are accepted.
    static std::optional<Money> parse(const QString& text);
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

    constexpr Money operator+(Money o) const { return fromRaw(v_ + o.v_); }
    constexpr Money operator-(Money o) const { return fromRaw(v_ - o.v_); }
    constexpr Money operator-() const { return fromRaw(-v_); }
    Money& operator+=(Money o) { v_ += o.v_; return *this; }
    Money& operator-=(Money o) { v_ -= o.v_; return *this; }
    // Multiplication by a whole number is exact.
    constexpr Money operator*(int64_t n) const { return fromRaw(v_ * n); }
    // Scaling by a double (rates): result to the nearest ten-thousandth.
    Money times(double f) const;
    constexpr auto operator<=>(const Money&) const = default;

    static Money min(Money a, Money b) { return a < b ? a : b; }
    static Money max(Money a, Money b) { return a < b ? b : a; }
    Money abs() const { return v_ < 0 ? fromRaw(-v_) : *this; }

private:
    int64_t v_ = 0;
};

// Rounds a double to n decimals, half to even, after removing binary noise.
double RoundHalfEven(double value, int decimals = 2);
// Rounds a double to n decimals, half away from zero, after removing binary noise.
double RoundHalfAway(double value, int decimals = 2);
// A whole number read from a field: half to even.
int64_t RoundToWhole(double value);
