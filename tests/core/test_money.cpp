#include "core/money.h"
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

TEST(Money, RefusesNonNumbers)
{
    // Amounts beyond what the type holds are refused, not wrapped.
    for (const char* bad : {"", "abc", "1.2.3", "12a", "--1", "1e", " , ", "922337203685479.9999", "99999999999999999999", "1e15"})
        EXPECT_FALSE(Money::parse(QString::fromLatin1(bad)).has_value()) << bad;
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
