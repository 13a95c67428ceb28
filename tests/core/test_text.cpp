/*
 * Pins the exact text that the SQL builders and the display formatters give for chosen inputs,
 * without a database. The two groups treat bad input in opposite ways. The builders for numbers,
 * dates and column names throw SqlValueError, so that nothing doubtful gets into a statement,
 * while the formatters hand a text that is no number back unchanged for the user to see. The tests
 * share no state and can run in any order.
 */
#include "core/format.h"
#include "core/sqltext.h"
#include <QDate>
#include <limits>
#include <gtest/gtest.h>

TEST(SqlText, QuoteAndEscape)
{
    EXPECT_EQ(QuoteSql(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
    // A null text becomes an empty literal and not the word null, unlike in SqlDate. A number is
    // quoted too.
    EXPECT_EQ(QuoteSql(QString()), QStringLiteral("''"));
    EXPECT_EQ(QuoteSql(QVariant(12)), QStringLiteral("'12'"));
    // The three quotes at the start are the opening one and the doubled one from the value.
    EXPECT_EQ(QuoteSql(QStringLiteral("'; DROP TABLE x; --")), QStringLiteral("'''; DROP TABLE x; --'"));
    // Only doubles the quotes and adds none around the text. A pair that is already doubled
    // becomes four, so escaping twice changes the value.
    EXPECT_EQ(EscapeSqlText(QStringLiteral("a'b''c")), QStringLiteral("a''b''''c"));
}

TEST(SqlText, SqlNumberYieldsNumbersOnly)
{
    struct Case { QVariant in; const char* out; };
    // Empty text counts as 0, grouping commas and outer spaces are dropped, and .5 gains its
    // leading zero.
    const Case ok[] = {{QString(), "0"}, {QStringLiteral("1,234.50"), "1234.50"}, {QStringLiteral("-5"), "-5"},
                       {QStringLiteral(" 7 "), "7"}, {12, "12"}, {QStringLiteral(".5"), "0.5"}};
    for (const auto& c : ok) EXPECT_EQ(SqlNumber(c.in).toStdString(), c.out);
    // The whole text has to be a number: 1-- starts with one and is still refused, not cut down to
    // 1.
    for (const char* bad : {"1; DROP TABLE CustMast", "abc", "1 OR 1=1", "0x10", "1--"})
        EXPECT_THROW(SqlNumber(QString::fromLatin1(bad)), SqlValueError) << bad;
    // The variant for columns where an empty entry must stay unknown; SqlNumber gives 0 for the
    // same input.
    EXPECT_EQ(SqlNumberOrNull(QString()), QStringLiteral("null"));
    // Doubles go in as the shortest decimal that reads back the same, never in exponent form.
    EXPECT_EQ(SqlNumber(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(SqlNumber(1e20), QStringLiteral("100000000000000000000"));
    // Infinity has no numeral in SQL, so it throws instead of being written as a word.
    EXPECT_THROW(SqlNumber(std::numeric_limits<double>::infinity()), SqlValueError);
}

// Also refuses digits of other scripts, alone or mixed with ASCII ones. Four hundred nines are
// plain digits but exceed the largest double, about 1.8e308.
TEST(SqlText, SqlNumberIsAlwaysAFiniteNumber)
{
    // A text no double holds is no number: "1e999" went into SQL as it stood.
    for (const QString& bad : {QStringLiteral("1e999"), QStringLiteral("-1E+999"), QString(400, QLatin1Char('9')),
                               QString::fromUtf8("٣"), QString::fromUtf8("1٣"), QString::fromUtf8("१२")})
        EXPECT_THROW(SqlNumber(bad), SqlValueError) << bad.toStdString();
    // An exponent typed as text stays as it is when a double can hold it; only values that arrive
    // as doubles are written out in full.
    EXPECT_EQ(SqlNumber(QStringLiteral("1e5")), QStringLiteral("1e5"));
    // Full-width digits and signs are turned into ASCII, and the full-width comma is dropped like
    // the plain one.
    EXPECT_EQ(SqlNumber(QString::fromUtf8("１，２３４．５")), QStringLiteral("1234.5"));
    // The largest unsigned 64-bit number must not pass through a double, which would round it up
    // to a number ending in 616.
    EXPECT_EQ(SqlNumber(QVariant(qulonglong(18446744073709551615ULL))), QStringLiteral("18446744073709551615"));
}

TEST(SqlText, SqlDates)
{
    // The bare word, without quotes, so the column receives a real null.
    EXPECT_EQ(SqlDate(QString()), QStringLiteral("null"));
    // Typed dates are read day first: 05-03-2024 is the fifth of March. The result is year first
    // and quoted.
    EXPECT_EQ(SqlDate(QStringLiteral("05-03-2024")), QStringLiteral("'2024-03-05'"));
    EXPECT_EQ(SqlDate(QDate(1985, 12, 31)), QStringLiteral("'1985-12-31'"));
    EXPECT_EQ(SqlDateTime(QStringLiteral("05-03-2024 14:05:09")), QStringLiteral("'2024-03-05 14:05:09'"));
    // A time without a date is placed on 1899-12-30, the day that FormatDate shows as empty.
    EXPECT_EQ(SqlDateTime(QStringLiteral("2:30 PM")), QStringLiteral("'1899-12-30 14:30:00'"));
    // A day that does not exist throws; it is not carried over into March.
    EXPECT_THROW(SqlDate(QStringLiteral("31-02-2024")), SqlValueError);
    EXPECT_THROW(SqlDate(QStringLiteral("2024'); DROP")), SqlValueError);
}

TEST(SqlText, FieldReferences)
{
    // Takes the column out of the {Table.Column} form and puts the given prefix in place of the
    // table.
    EXPECT_EQ(SqlColumnFromField(QStringLiteral("{LoanMast.CompCode}"), QStringLiteral("l.")), QStringLiteral("l.CompCode"));
    EXPECT_EQ(SqlColumnFromField(QStringLiteral("{LoanMast.CompCode}"), QString()), QStringLiteral("CompCode"));
    // The name goes into SQL without quotes, so a character that does not belong in a name is
    // refused. A reference without its braces is refused as well.
    EXPECT_THROW(SqlColumnFromField(QStringLiteral("{LoanMast.x;drop}"), QString()), SqlValueError);
    EXPECT_THROW(SqlColumnFromField(QStringLiteral("LoanMast.CompCode"), QString()), SqlValueError);
}

TEST(SqlText, LikePatternsMatchLiterally)
{
    // Puts ! before %, _, [ and ! itself, then a % at either end. A statement that uses the
    // pattern has to declare ESCAPE '!' for it to match literally.
    EXPECT_EQ(LikeContains(QStringLiteral("50%_[x]!")), QStringLiteral("%50!%!_![x]!!%"));
}

TEST(Format, DisplayForms)
{
    // Null has no single form: money shows 0.00 and a count 0, while a rate and a plain amount
    // stay empty.
    EXPECT_EQ(FormatMoney(QVariant()), QStringLiteral("0.00"));
    // Half a cent rounds away from zero, so .005 becomes .01.
    EXPECT_EQ(FormatMoney(QStringLiteral("1234567.005")), QStringLiteral("1,234,567.01"));
    EXPECT_EQ(FormatMoney(1234.5), QStringLiteral("1,234.50"));
    EXPECT_EQ(FormatMoney(QStringLiteral("n/a")), QStringLiteral("n/a"));
    EXPECT_EQ(FormatRate(QVariant()), QString());
    EXPECT_EQ(FormatRate(12345.6), QStringLiteral("12,345.6000"));
    EXPECT_EQ(FormatCount(QVariant()), QStringLiteral("0"));
    EXPECT_EQ(FormatCount(QStringLiteral("12.6")), QStringLiteral("13"));
    EXPECT_EQ(FormatPlainAmount(QVariant()), QString());
    EXPECT_EQ(FormatPlainAmount(QStringLiteral("1234.5")), QStringLiteral("1234.50"));
    EXPECT_EQ(NullToEmpty(QVariant()), QString());
    // Stored texts in a driver's exponent form, and full-width typing, show as amounts.
    EXPECT_EQ(FormatMoney(QStringLiteral("1.0e-05")), QStringLiteral("0.00"));
    // 1.5e+3 is read as 1500 before the grouping and the two decimals are added.
    EXPECT_EQ(FormatMoney(QStringLiteral("1.5e+3")), QStringLiteral("1,500.00"));
    EXPECT_EQ(FormatMoney(QString::fromUtf8("１２３４．５")), QStringLiteral("1,234.50"));
    // Only ASCII and full-width digits count as numbers. This digit comes back unchanged, where
    // SqlNumber throws for it.
    EXPECT_EQ(FormatMoney(QString::fromUtf8("٣")), QString::fromUtf8("٣"));
    EXPECT_EQ(FormatRate(QString::fromUtf8("１２．５")), QStringLiteral("12.5000"));
}

TEST(Format, Dates)
{
    EXPECT_EQ(FormatDate(QVariant()), QString());
    EXPECT_EQ(FormatDate(QDate(1899, 12, 30)), QString());          // the old system's empty date
    EXPECT_EQ(FormatDate(QDate(1975, 6, 1)), QStringLiteral("01-06-1975")); // real dates before 2000 stay
    // A stored text is read year first, and its midnight time is left out.
    EXPECT_EQ(FormatDate(QStringLiteral("2024-02-29 00:00:00")), QStringLiteral("29-02-2024"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("2024-02-29 13:04:05")), QStringLiteral("29-02-2024 13:04:05"));
    // A twelve-hour clock: five past midnight shows as 12:05 AM, and 13:05 as 01:05 PM.
    EXPECT_EQ(FormatLogTime(QDateTime(QDate(2024, 1, 1), QTime(0, 5, 0))), QStringLiteral("12:05:00 AM"));
    EXPECT_EQ(FormatLogTime(QDateTime(QDate(2024, 1, 1), QTime(13, 5, 9))), QStringLiteral("01:05:09 PM"));
}

TEST(Format, NumberFormsAtTheirEdges)
{
    // One input and the text expected from each formatter, in the order FormatCount, FormatRate,
    // FormatPlainAmount, FormatMoney.
    struct Case { QVariant in; const char* count; const char* rate; const char* plain; const char* money; };
    // The number of decimals decides what is left of a value. For -0.005 a count keeps nothing and
    // shows 0 without a sign, a rate with four decimals shows -0.0050, and the two-decimal forms
    // round to -0.01. Null and empty text differ only for FormatCount, which gives 0 for the one
    // and nothing for the other.
    const Case cases[] = {
        {QVariant(), "0", "", "", "0.00"},
        {QString(), "", "", "", "0.00"},
        {QStringLiteral("abc"), "abc", "abc", "abc", "abc"},
        {2.5, "3", "2.5000", "2.50", "2.50"},                    // display forms round half away from zero
        {-2.5, "-3", "-2.5000", "-2.50", "-2.50"},
        {-0.4, "0", "-0.4000", "-0.40", "-0.40"},
        {-0.00004, "0", "0.0000", "0.00", "0.00"},               // no "-0"
        {0.00005, "0", "0.0001", "0.00", "0.00"},
        {-0.005, "0", "-0.0050", "-0.01", "-0.01"},
        {QStringLiteral("1,234,567.891"), "1234568", "1,234,567.8910", "1234567.89", "1,234,567.89"},
        {QStringLiteral(" 12 "), "12", "12.0000", "12.00", "12.00"},
        {1e16, "10000000000000000", "10,000,000,000,000,000.0000", "10000000000000000.00", "10,000,000,000,000,000.00"},
        {1e20, "100000000000000000000", "100,000,000,000,000,000,000.0000", "100000000000000000000.00",
         "100,000,000,000,000,000,000.00"},
        {QStringLiteral("inf"), "inf", "inf", "inf", "inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan", "nan", "0.00", "0.00"},
    };
    for (const auto& c : cases) {
        // Printed when a check fails, to tell which input it was, as the cases have no labels.
        const std::string in = c.in.toString().toStdString();
        EXPECT_EQ(FormatCount(c.in).toStdString(), c.count) << in;
        EXPECT_EQ(FormatRate(c.in).toStdString(), c.rate) << in;
        EXPECT_EQ(FormatPlainAmount(c.in).toStdString(), c.plain) << in;
        EXPECT_EQ(FormatMoney(c.in).toStdString(), c.money) << in;
    }
}
