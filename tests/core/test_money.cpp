#include "core/db.h"
#include "core/money.h"
#include "support/testdb.h"
#include <gtest/gtest.h>
#include <limits>

TEST(Money, ParsesAndShows)
{
    struct Case { const char* in; const char* display; const char* sql; };
    const Case cases[] = {
        {"0", "0.00", "0.0000"},
        {"1234.5", "1,234.50", "1234.5000"},
        {"-1,234,567.891", "-1,234,567.89", "-1234567.8910"},
        {"0.005", "0.01", "0.0050"},          // display rounds half away from zero
        {"-0.005", "-0.01", "-0.0050"},
        {"999999.995", "1,000,000.00", "999999.9950"},
        {"0.00005", "0.00", "0.0000"},        // 5th decimal rounds half to even
        {"0.00015", "0.00", "0.0002"},
        {".5", "0.50", "0.5000"},
    };
    for (const auto& c : cases) {
        auto m = Money::parse(QString::fromLatin1(c.in));
        ASSERT_TRUE(m.has_value()) << c.in;
        EXPECT_EQ(m->toDisplay().toStdString(), c.display) << c.in;
        EXPECT_EQ(m->toSql().toStdString(), c.sql) << c.in;
    }
}

TEST(Money, PlainTextRoundsToItsDecimals)
{
    struct Case { const char* in; const char* plain[5]; };
    const Case cases[] = {
        {"12345.6789", {"12346", "12345.7", "12345.68", "12345.679", "12345.6789"}},
        {"-12345.6789", {"-12346", "-12345.7", "-12345.68", "-12345.679", "-12345.6789"}},
        {"0.0005", {"0", "0.0", "0.00", "0.001", "0.0005"}},
        {"-0.0005", {"0", "0.0", "0.00", "-0.001", "-0.0005"}},
        {"0", {"0", "0.0", "0.00", "0.000", "0.0000"}},
        {"100", {"100", "100.0", "100.00", "100.000", "100.0000"}},
        {"-0.95", {"-1", "-1.0", "-0.95", "-0.950", "-0.9500"}},
    };
    for (const auto& c : cases) {
        const auto m = Money::parse(QString::fromLatin1(c.in));
        ASSERT_TRUE(m.has_value()) << c.in;
        for (int d = 0; d <= 4; ++d) EXPECT_EQ(m->toPlain(d).toStdString(), c.plain[d]) << c.in << " to " << d;
    }
    EXPECT_EQ(Money::fromRaw(std::numeric_limits<int64_t>::min()).toSql(), QStringLiteral("-900000000000000.0000"));
}

TEST(Money, RefusesNonNumbers)
{
    // Amounts beyond what the type holds are refused, not wrapped.
    for (const char* bad : {"", "abc", "1.2.3", "12a", "--1", "1e", " , ", "922337203685479.9999", "99999999999999999999", "1e15"})
        EXPECT_FALSE(Money::parse(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(Money, TypedDigitsAreAsciiOrFullWidth)
{
    // Full-width forms (an input method's full-width mode) read as the ASCII characters they
    // stand for; any other digit is no amount.
    struct Case { const char* in; std::optional<int64_t> raw; };
    const Case cases[] = {
        {"１００", 1000000},
        {"１，２３４．５０", 12345000},
        {"－５", -50000},
        {"\u3000１２ ", 120000},
        {"٣", std::nullopt},            // Arabic-Indic three
        {"1٣", std::nullopt},
        {"۱۰۰", std::nullopt},          // Persian digits
        {"१००", std::nullopt},          // Devanagari digits
        {"1.٥", std::nullopt},
        {"１ｅ３", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto m = Money::parse(QString::fromUtf8(c.in));
        ASSERT_EQ(m.has_value(), c.raw.has_value()) << c.in;
        if (m) EXPECT_EQ(m->raw(), *c.raw) << c.in;
    }
    EXPECT_EQ(NarrowFullWidth(QString::fromUtf8("ＡＢ９／")), QStringLiteral("AB9/"));
}

TEST(Money, FieldRangeAndExponents)
{
    struct Case { const char* in; std::optional<int64_t> raw; };
    const Case cases[] = {
        {"99,999,999,999.9999", Money::kMaxFieldRaw},
        {"-99999999999.9999", -Money::kMaxFieldRaw},
        {"99999999999.99994", Money::kMaxFieldRaw},   // the 5th decimal rounds down
        {"99999999999.99995", std::nullopt},          // and here over the limit
        {"100,000,000,000", std::nullopt},
        {"-100000000000", std::nullopt},
        {"900000000000000", std::nullopt},
        {"1e-312", std::nullopt},                     // was read through double: NaN, the lowest amount
        {"1e3", std::nullopt},
        {"2.5E2", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto m = Money::parse(QString::fromLatin1(c.in));
        ASSERT_EQ(m.has_value(), c.raw.has_value()) << c.in;
        if (m) EXPECT_EQ(m->raw(), *c.raw) << c.in;
    }
    // Stored texts keep their own reading: any amount held, and a driver's exponent forms.
    EXPECT_EQ(Money::fromText(QStringLiteral("1.0e-05")), Money());
    EXPECT_EQ(Money::fromText(QStringLiteral("1.5e+3")), Money::fromWhole(1500));
    EXPECT_EQ(Money::fromText(QStringLiteral("1e-312")), Money());
    EXPECT_EQ(Money::fromText(QStringLiteral("500000000000.25")), Money::fromCents(50000000000025));
    EXPECT_FALSE(Money::fromText(QStringLiteral("1e999")).has_value());
    EXPECT_FALSE(Money::fromText(QStringLiteral("1e15")).has_value());
    EXPECT_EQ(Money::fromVariant(QStringLiteral("1e999")), Money());
}

TEST(Money, NoValueOverflowsOrWraps)
{
    const Money top = Money::fromRaw(Money::kMaxRaw);
    const Money lowest = Money::fromRaw(std::numeric_limits<int64_t>::min());
    EXPECT_EQ(lowest, -top);
    EXPECT_EQ(-lowest, top);
    EXPECT_EQ(lowest.abs(), top);
    EXPECT_EQ(top + top, top);
    EXPECT_EQ(lowest - top, lowest);
    EXPECT_EQ(top * 3, top);
    EXPECT_EQ(top * std::numeric_limits<int64_t>::min(), lowest);
    EXPECT_EQ(Money::fromWhole(std::numeric_limits<int64_t>::max()), top);
    EXPECT_EQ(Money::fromCents(std::numeric_limits<int64_t>::min()), lowest);
    Money sum = top;
    sum += Money::fromWhole(1);
    EXPECT_EQ(sum, top);
    EXPECT_EQ(top.toPlain(2), QStringLiteral("900000000000000.00"));
    EXPECT_EQ(lowest.toDisplay(), QStringLiteral("-900,000,000,000,000.00"));

    // Doubles of every kind become a defined amount.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Money::fromDouble(1e-312), Money());
    EXPECT_EQ(Money::fromDouble(std::numeric_limits<double>::denorm_min()), Money());
    EXPECT_EQ(Money::fromDouble(-std::numeric_limits<double>::max()), lowest);
    EXPECT_EQ(Money::fromWhole(2).times(nan), Money());
    EXPECT_EQ(top.times(2.0), top);
    EXPECT_EQ(top.times(-1e300), Money()); // -inf
    EXPECT_EQ(RoundHalfEven(1e-312, 2), 0.0);
    EXPECT_EQ(RoundHalfAway(-1e-312, 2), 0.0);
    EXPECT_EQ(RoundToWhole(nan), 0);
    EXPECT_EQ(RoundToWhole(1e300), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(RoundToWhole(-1e300), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(RoundToWhole(std::numeric_limits<double>::infinity()), std::numeric_limits<int64_t>::max());
}

// What the field check accepts, an amount column keeps exactly, on every engine.
class MoneyColumnTest : public DbTest {};

TEST_F(MoneyColumnTest, FieldLimitsRoundTripThroughAnAmountColumn)
{
    int n = 0;
    for (const char* text : {"99,999,999,999.9999", "-99,999,999,999.9999", "12,345,678,901.2345", "0.0001", "-0.0001"}) {
        const auto m = Money::parse(QString::fromLatin1(text));
        ASSERT_TRUE(m.has_value()) << text;
        const QString id = QStringLiteral("C%1").arg(++n);
        Exec(QStringLiteral("INSERT INTO CustMast (CustID, CreditLimit) VALUES (?, ?)"), {id, m->toSql()});
        const Recordset rs = OpenQuery(QStringLiteral("SELECT CreditLimit FROM CustMast WHERE CustID = ?"), {id});
        EXPECT_EQ(rs.money(0, QStringLiteral("CreditLimit")), *m) << text;
    }
}

TEST(Money, RoundingRules)
{
    struct Case { double in; int dec; int64_t even; int64_t away; };
    const Case cases[] = {
        {2.345, 2, 23400, 23500},
        {2.355, 2, 23600, 23600},
        {-2.345, 2, -23400, -23500},
        {0.125, 2, 1200, 1300},
        {12.5, 0, 120000, 130000},
        {13.5, 0, 140000, 140000},
    };
    for (const auto& c : cases) {
        const Money m = Money::fromDouble(c.in);
        EXPECT_EQ(m.roundHalfEven(c.dec).raw(), c.even) << c.in;
        EXPECT_EQ(m.roundHalfAway(c.dec).raw(), c.away) << c.in;
    }
    EXPECT_DOUBLE_EQ(RoundHalfEven(1.005, 2), 1.0);   // noise removed first: 1.005 is a tie
    EXPECT_DOUBLE_EQ(RoundHalfAway(1.005, 2), 1.01);
    // Fifteen significant digits also just below a power of ten (log10 rounds up there).
    EXPECT_EQ(Money::fromDouble(99999999999.9999).raw(), 999999999999999);
    EXPECT_EQ(Money::fromDouble(-9999999999.99995).raw(), -100000000000000);
    EXPECT_EQ(RoundToWhole(2.5), 2);
    EXPECT_EQ(RoundToWhole(3.5), 4);
}

TEST(Money, ExactSums)
{
    Money sum;
    for (int i = 0; i < 1000; ++i) sum += *Money::parse(QStringLiteral("0.10"));
    EXPECT_EQ(sum, Money::fromWhole(100));
    EXPECT_EQ(Money::fromVariant(QVariant()).raw(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("12.3456"))).raw(), 123456);
}

TEST(Money, DoublesOutsideTheRangeStayDefined)
{
    EXPECT_EQ(Money::fromDouble(std::numeric_limits<double>::quiet_NaN()).raw(), 0);
    EXPECT_EQ(Money::fromDouble(std::numeric_limits<double>::infinity()).raw(), 0);
    EXPECT_EQ(Money::fromDouble(1e300), Money::fromWhole(900000000000000));
    EXPECT_EQ(Money::fromDouble(-1e300), -Money::fromWhole(900000000000000));
}
