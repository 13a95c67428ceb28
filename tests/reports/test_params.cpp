// Report parameters: "name;value;True" slots typed as the template declares them.
#include "reports/engine/params.h"
#include <gtest/gtest.h>

namespace {

// One row of the table below. The value is UTF-8 text, as a slot would carry it, and expected is
// compared only when ok is true.
struct TypeCase {
    const char* name;
    ParamType type;
    const char* value;
    bool ok;
    QVariant expected; // null: a null value
};

TEST(ReportParameters, TypesValuesAsDeclared)
{
    // Some rows sit at the edge of a rule: "1e5" is refused although a plain double conversion
    // would read it as 100000, and 29 February 2024 passes as a leap day while 30 February does
    // not. Empty input is accepted for all three types, but it becomes an empty string for text
    // and a null value for numbers and dates.
    const TypeCase cases[] = {
        {"text as given", ParamType::Text, "Invoice", true, QStringLiteral("Invoice")},
        {"text keeps blanks and semicolons", ParamType::Text, " A;B ", true, QStringLiteral(" A;B ")},
        {"empty text", ParamType::Text, "", true, QString()},
        {"number", ParamType::Number, "50000.00", true, 50000.0},
        {"number with thousands", ParamType::Number, "1,234.50", true, 1234.5},
        {"negative number", ParamType::Number, "-12", true, -12.0},
        {"rate keeps every decimal", ParamType::Number, "12.345678", true, 12.345678},
        {"count as typed", ParamType::Number, "36", true, 36.0},
        {"number in scientific form", ParamType::Number, "1e5", false, QVariant()},
        {"empty number is null", ParamType::Number, "", true, QVariant()},
        {"number that is not", ParamType::Number, "12abc", false, QVariant()},
        {"True is not a number", ParamType::Number, "True", false, QVariant()},
        {"date call with leading zeros", ParamType::Date, "date(2024,01,31)", true, QDate(2024, 1, 31)},
        {"date call with blanks, any case", ParamType::Date, "Date( 2024, 2, 29 )", true, QDate(2024, 2, 29)},
        {"day-first date", ParamType::Date, "31-01-2024", true, QDate(2024, 1, 31)},
        {"stored date form", ParamType::Date, "2024-01-31", true, QDate(2024, 1, 31)},
        {"empty date is null", ParamType::Date, "", true, QVariant()},
        {"impossible date", ParamType::Date, "date(2024,02,30)", false, QVariant()},
        {"not a date", ParamType::Date, "tomorrow", false, QVariant()},
    };
    for (const TypeCase& c : cases) {
        // Names the row in a failure message; the loop's assertions are the same lines for every
        // row.
        SCOPED_TRACE(c.name);
        ParamDef d{QStringLiteral("P"), c.type, QString()};
        ParamValue v;
        QString err;
        const bool ok = TypeParameterValue(d, QString::fromUtf8(c.value), &v, &err);
        // Stops the whole test at the first wrong verdict, since v means nothing when the call was
        // expected to succeed and did not.
        ASSERT_EQ(ok, c.ok) << err.toStdString();
        if (!ok) {
            // The message must name the parameter as declared (P here). What follows "takes a "
            // depends on the type, so it is left out of the comparison.
            EXPECT_TRUE(err.startsWith(QStringLiteral("The report parameter P takes a "))) << err.toStdString();
            continue;
        }
        // A QVariant holding a null QString can itself count as null, so text is kept out of this
        // branch; empty text is compared by value in the last one.
        if (c.expected.isNull() && c.type != ParamType::Text) {
            EXPECT_TRUE(v.value.isNull());
        } else if (c.type == ParamType::Number) {
            EXPECT_DOUBLE_EQ(v.value.toDouble(), c.expected.toDouble());
        } else {
            EXPECT_EQ(v.value, c.expected);
        }
        // The raw text is kept beside the typed value, unchanged: "1,234.50" gives the value
        // 1234.5 but the text still has its comma.
        EXPECT_EQ(v.text, QString::fromUtf8(c.value));
    }
}

TEST(ReportParameters, SplitsSlots)
{
    QString err;
    auto p = ParseParameterSlot(QStringLiteral("ToDay;date(2024,01,31);True"), &err);
    // The lines below read through p, so the test has to stop here if nothing was parsed.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, QStringLiteral("ToDay"));
    EXPECT_EQ(p->value, QStringLiteral("date(2024,01,31)"));
    // The first and last semicolons are next to each other, so the value between them is empty.
    // That is a valid slot, unlike an empty name.
    p = ParseParameterSlot(QStringLiteral("RptID;;True"), &err);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->value, QString());
    // A value may itself hold semicolons: the name ends at the first, the flag starts at the last.
    p = ParseParameterSlot(QStringLiteral("Chargor;TAN; LEE;True"), &err);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->value, QStringLiteral("TAN; LEE"));
    // Emptied first, so that the check below shows the unused slot wrote no message of its own.
    err.clear();
    EXPECT_FALSE(ParseParameterSlot(QString(), &err));
    EXPECT_TRUE(err.isEmpty()) << "an unused slot is no error";
    // In order: no semicolon, one semicolon serving as both first and last, an empty name, and a
    // flag other than True.
    for (const char* bad : {"RptID", "RptID;1", ";1;True", "RptID;1;Maybe"}) {
        err.clear();
        EXPECT_FALSE(ParseParameterSlot(QString::fromUtf8(bad), &err)) << bad;
        EXPECT_FALSE(err.isEmpty()) << bad;
    }
}

TEST(ReportParameters, ResolvesDeclaredParametersFromSlots)
{
    const std::vector<ParamDef> defs = {
        {QStringLiteral("RptID"), ParamType::Text, QString()},
        {QStringLiteral("ToDay"), ParamType::Date, QString()},
        {QStringLiteral("Threshold"), ParamType::Number, QStringLiteral("0")},
    };
    QMap<QString, ParamValue> out;
    QString err;
    // Slots left from an earlier print (LastBal) and empty slots are passed over; names match in any case.
    ASSERT_TRUE(ResolveParameters(defs, {QStringLiteral("RptID;True;True"), QString(), QStringLiteral("today;date(2024,03,01);True"),
                                         QStringLiteral("LastBal;1;True")},
                                  &out, &err)) << err.toStdString();
    // Results are keyed by the name in lower case, however the template or the slot spells it. The
    // value "True" in the middle is plain text here and is not taken for the flag.
    EXPECT_EQ(out.value(QStringLiteral("rptid")).value.toString(), QStringLiteral("True"));
    EXPECT_EQ(out.value(QStringLiteral("today")).value.toDate(), QDate(2024, 3, 1));
    // No slot names Threshold in this call, so its default "0" goes through the same typing as a
    // slot's value would.
    EXPECT_DOUBLE_EQ(out.value(QStringLiteral("threshold")).value.toDouble(), 0.0) << "the default";
    EXPECT_FALSE(out.contains(QStringLiteral("lastbal")));

    // The last slot naming a parameter wins.
    ASSERT_TRUE(ResolveParameters(defs, {QStringLiteral("Threshold;1;True"), QStringLiteral("Threshold;2,500.00;True")}, &out, &err));
    EXPECT_DOUBLE_EQ(out.value(QStringLiteral("threshold")).value.toDouble(), 2500.0);

    EXPECT_FALSE(ResolveParameters(defs, {QStringLiteral("Threshold;lots;True")}, &out, &err));
    EXPECT_EQ(err, QStringLiteral("The report parameter Threshold takes a number, not \"lots\"."));
    // A malformed slot fails the whole call, whereas an empty slot or one for an undeclared name
    // is skipped.
    EXPECT_FALSE(ResolveParameters(defs, {QStringLiteral("RptID")}, &out, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("name;value;True")));
}

// Slots named after what the caller chose (years): a parameter takes the index-th slot whose
// name has its form, its value or the group in its name.
TEST(ReportParameters, BindsByTheFormOfTheSlotsNames)
{
    // Builds a text parameter bound by pattern. With captureName the value is the group matched in
    // the slot's name, otherwise it is the slot's own value; index counts from 1.
    auto def = [](const char* name, const char* match, int index, bool captureName, const char* dflt = "") {
        ParamDef d{QString::fromLatin1(name), ParamType::Text, QString::fromLatin1(dflt)};
        d.match = QString::fromLatin1(match);
        d.matchIndex = index;
        d.captureName = captureName;
        return d;
    };
    // The last digit of a slot's name tells the series apart: 20231 is year 2023 in series 1,
    // 20232 the same year in series 2.
    const std::vector<ParamDef> defs = {def("Year1", "^(\\d{4})1$", 1, true), def("Year3", "^(\\d{4})1$", 3, true),
                                        def("Count1", "^\\d{4}1$", 1, false, "0"), def("Count3", "^\\d{4}1$", 3, false, "0"),
                                        def("Balance2", "^\\d{4}2$", 2, false, "0.00"), def("Year4", "^(\\d{4})1$", 4, true)};
    QMap<QString, ParamValue> out;
    QString err;
    ASSERT_TRUE(ResolveParameters(defs, {QStringLiteral("RptID;;True"), QStringLiteral("20231;4;True"), QStringLiteral("20241;0;True"),
                                         QStringLiteral("20251;9;True"), QStringLiteral("20232;10.00;True"), QStringLiteral("20242;1,200.00;True")},
                                  &out, &err)) << err.toStdString();
    EXPECT_EQ(out.value(QStringLiteral("year1")).text, QStringLiteral("2023"));
    // The third name ending in 1 is 20251, so the group gives 2025 and count3 takes that slot's
    // value, 9. RptID and the names ending in 2 are not counted on the way.
    EXPECT_EQ(out.value(QStringLiteral("year3")).text, QStringLiteral("2025"));
    EXPECT_EQ(out.value(QStringLiteral("count1")).text, QStringLiteral("4"));
    EXPECT_EQ(out.value(QStringLiteral("count3")).text, QStringLiteral("9"));
    EXPECT_EQ(out.value(QStringLiteral("balance2")).text, QStringLiteral("1,200.00"));
    EXPECT_EQ(out.value(QStringLiteral("year4")).text, QString()) << "no fourth slot of the form: the default";
}

} // namespace
