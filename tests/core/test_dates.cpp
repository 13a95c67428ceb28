/*
 * Pins down how typed and stored date texts become QDate values, how loan intervals move a date
 * and how a date-time is written back as text. Most tests are tables of cases in which an empty
 * QDate means the text must be refused. ParseDate is the wide reader, and ParseTypedDate adds the
 * range of years a clerk may enter. The tests share no state and need no database.
 */
#include "core/datecheck.h"
#include "core/dates.h"
#include <gtest/gtest.h>

TEST(Dates, ParsesDayFirstOnly)
{
    // Read month first, the first two texts would be 4 March; both must give 3 April. The
    // year-first form with a time is also read, and its time is dropped.
    EXPECT_EQ(ParseDate(QStringLiteral("03-04-2024")), QDate(2024, 4, 3));
    EXPECT_EQ(ParseDate(QStringLiteral("3/4/2024")), QDate(2024, 4, 3));
    EXPECT_EQ(ParseDate(QStringLiteral("2024-04-03 10:00:00")), QDate(2024, 4, 3));
    EXPECT_FALSE(ParseDate(QStringLiteral("12-31-2024")).has_value()); // month-first is refused
    EXPECT_FALSE(ParseDate(QStringLiteral("__-__-____")).has_value());
    EXPECT_FALSE(ParseDate(QStringLiteral("29-02-2023")).has_value());
}

TEST(Dates, TypedDigitsAreAsciiOrFullWidth)
{
    struct Case { const char* in; QDate expect; };
    const Case cases[] = {
        {"１５-０１-２０２４", {2024, 1, 15}},
        {"１５－０１／２０２４", {2024, 1, 15}},       // full-width separators too
        {"２０２４-０１-１５", {2024, 1, 15}},
        {"２０２４-０１-１５ １０:３０:００", {2024, 1, 15}},
        {"202٠-01-15", {}},                            // an Arabic-Indic zero was read as 1584: year 3604
        {"15-01-202٠", {}},
        {"١٥-٠١-٢٠٢٤", {}},
        {"2024-01-15 1٠:00:00", {}},
        {"१५-०१-२०२४", {}},
    };
    // Full-width digits must give the same date as ASCII ones, while a single digit of another
    // script refuses the whole text, even when it stands in the time part.
    for (const auto& c : cases) {
        const auto d = ParseDate(QString::fromUtf8(c.in));
        if (c.expect.isValid()) {
            ASSERT_TRUE(d.has_value()) << c.in;
            EXPECT_EQ(*d, c.expect) << c.in;
        } else {
            // The message dereferences d, which holds only because gtest evaluates the streamed
            // part when the expectation fails, and then d has a value.
            EXPECT_FALSE(d.has_value()) << c.in << " read as " << d->toString().toStdString();
        }
    }
    EXPECT_EQ(ParseDateTime(QString::fromUtf8("２０２４-０１-１５ １０:３０:００")), QDateTime(QDate(2024, 1, 15), QTime(10, 30)));
    EXPECT_FALSE(ParseIntervalWord(QString::fromUtf8("٣DAYS")).has_value());
}

TEST(Dates, AddLoanInterval)
{
    // With back set the interval is subtracted. A month keeps the day where it can and otherwise
    // stops at the month's last day: 31 January 2024 gives 29 February. A week counts days: 26
    // February 2024 plus 7 is 4 March, as that February has 29 days.
    struct Case { const char* word; QDate base; bool back; QDate expect; };
    const Case cases[] = {
        {"MONTH", {2024, 1, 31}, false, {2024, 2, 29}},
        {"MONTH", {2023, 1, 31}, false, {2023, 2, 28}},
        {"MONTH", {2024, 3, 31}, true, {2024, 2, 29}},
        {"MONTH", {2023, 12, 15}, false, {2024, 1, 15}},
        {"WEEK", {2024, 2, 26}, false, {2024, 3, 4}},
        {"DAILY", {2024, 2, 28}, false, {2024, 2, 29}},
        {"14DAYS", {2024, 1, 1}, false, {2024, 1, 15}},
        {"14DAYS", {2024, 1, 15}, true, {2024, 1, 1}},
        {"1DAYS", {2024, 12, 31}, false, {2025, 1, 1}},
    };
    for (const auto& c : cases) {
        QDate out;
        ASSERT_TRUE(AddLoanInterval(QString::fromLatin1(c.word), c.base, out, c.back)) << c.word;
        EXPECT_EQ(out, c.expect) << c.word << " from " << c.base.toString().toStdString();
    }
}

TEST(Dates, UnreadableIntervalIsAnError)
{
    for (const char* w : {"", "DAYS", "XDAYS", "0DAYS", "-3DAYS", "YEAR", "1.5DAYS"}) {
        // A recognisable start value shows that a refused word leaves the output date untouched.
        QDate out(2000, 1, 1);
        QString err;
        EXPECT_FALSE(AddLoanInterval(QString::fromLatin1(w), QDate(2024, 1, 1), out, false, &err)) << w;
        EXPECT_FALSE(err.isEmpty());
        EXPECT_EQ(out, QDate(2000, 1, 1));
    }
}

TEST(Dates, DaysInMonthFollowsTheCalendar)
{
    EXPECT_EQ(DaysInMonth(2, 2024), 29);
    // 1900 divides by 100 but not by 400, so it is no leap year; 2000 divides by 400 and is one.
    EXPECT_EQ(DaysInMonth(2, 1900), 28);
    EXPECT_EQ(DaysInMonth(2, 2000), 29);
    EXPECT_EQ(DaysInMonth(4, 2023), 30);
    EXPECT_EQ(DaysInMonth(12, 2023), 31);
}

// Typed dates keep to 01-01-1901 .. 31-12-2100: earlier ones are the old system's empty
// dates, and later ones (a year like 9999) run schedules past the calendar.
TEST(Dates, TypedDatesKeepToTheirRange)
{
    struct Case { const char* text; QDate expect; };
    const Case cases[] = {
        {"01-01-1901", {1901, 1, 1}},  {"31-12-2100", {2100, 12, 31}}, {"15-06-2024", {2024, 6, 15}},
        {"31-12-1900", {}},            {"01-01-1899", {}},             {"01-01-2101", {}},
        {"31-12-9999", {}},            {"0001-01-01", {}},             {"abc", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto d = ParseTypedDate(QString::fromLatin1(c.text));
        if (c.expect.isValid()) EXPECT_EQ(d, c.expect) << c.text;
        else EXPECT_FALSE(d.has_value()) << c.text;
        // ParseDate may accept a date outside the typed years, so the range check is tried on its
        // result too; a text it refuses becomes an invalid QDate, which must also be out of range.
        EXPECT_EQ(IsTypedDateInRange(ParseDate(QString::fromLatin1(c.text)).value_or(QDate())), c.expect.isValid()) << c.text;
    }
    EXPECT_FALSE(IsTypedDateInRange(QDate()));
}

// Every typed date box reads the same forms: dd-mm-yyyy (or / and .) and ddmmyyyy run
// together, as a masked box takes them; a run-together text outside the typed years, or a
// year-first one, is no date.
TEST(Dates, TypedDateFormsAreOneRule)
{
    // The year-first 20120105 is the hard case: cut as ddmmyyyy it is 20 December of the year 105,
    // a real calendar date, so only the range of years refuses it. 20240201 already fails on month
    // 24.
    struct Case { const char* text; QDate expect; };
    const Case cases[] = {
        {"01022024", {2024, 2, 1}},   {" 31122100 ", {2100, 12, 31}}, {"01011901", {1901, 1, 1}},
        {"０１０２２０２４", {2024, 2, 1}}, {"01-02-2024", {2024, 2, 1}}, {"1/2/2024", {2024, 2, 1}},
        {"1.2.2024", {2024, 2, 1}},   {"30022024", {}},               {"31121900", {}},
        {"01012101", {}},             {"20240201", {}},               {"20120105", {}},
        {"0102202", {}},              {"010220245", {}},              {"0102 2024", {}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const auto d = ParseTypedDate(text);
        if (c.expect.isValid()) EXPECT_EQ(d, c.expect) << c.text;
        else EXPECT_FALSE(d.has_value()) << c.text;
        EXPECT_EQ(ParseDate(text).value_or(QDate()), c.expect) << c.text;
    }
}

TEST(Dates, StoredDateTimeTextIsThePatternsText)
{
    const QString pattern = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    // Qt's own formatting is the reference. The 999 milliseconds must be dropped and not rounded
    // up into the next day, and the years 999 and 12000 test widths other than four digits.
    for (const QDateTime& dt : {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)), QDateTime(QDate(1901, 1, 1), QTime(0, 0)),
                                QDateTime(QDate(2031, 11, 30), QTime(9, 5, 7)), QDateTime(QDate(999, 12, 31), QTime(1, 2, 3)),
                                QDateTime(QDate(12000, 6, 1), QTime(12, 0))})
        EXPECT_EQ(StoredDateTimeText(dt), dt.toString(pattern)) << dt.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(StoredDateTimeText(QDateTime()), QString());
}
