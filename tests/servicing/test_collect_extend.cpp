/*
 * Checks how a loan's schedule moves one interval later or earlier. ShiftSchedule takes the rows
 * read by ReadExtendSchedule, steps the open ones and updates the loan's NextDueDate and NextCall
 * with them, or leaves everything as it was. A run ends as ok with a count of moved rows, as a
 * refusal naming the row that breaks a date rule, or as an error. ShiftedDueDate is the date step
 * alone and is tested without the database fixture.
 */
#include "collectfixture.h"
#include "servicing/collect/extend.h"

namespace {
// One chain of due dates with the dates expected after each move. In paid, full payments of 100
// must come first and a part payment may stand only in last place, because the test works out the
// first open row from that.
struct ShiftCase {
    const char* name;
    const char* word;
    const char* loanDate;
    QVector<const char*> dues;
    QVector<const char*> paid;      // per row; missing rows are unpaid
    QVector<const char*> extended;  // after Extend
    QVector<const char*> cutBack;   // after a following Cut Short; empty: the dues as they were
};

QVector<QDate> dates(const QVector<const char*>& t)
{
    QVector<QDate> out;
    for (const char* s : t) out << D(s);
    return out;
}

// Going there and back is not exact at month ends: 31-01-2027 moves to 28-02-2027 and returns to
// 28-01-2027. Where the last list is left out, no day is lost on the way, as with weeks or with
// the 29th from February to May 2024.
const ShiftCase kCases[] = {
    // Each row steps from its own date: a month-end day shortened by February stays short.
    {"MonthEndTwoRows", "MONTH", "01-01-2027", {"31-01-2027", "28-02-2027"}, {}, {"28-02-2027", "28-03-2027"},
     {"28-01-2027", "28-02-2027"}},
    {"MonthFrom31st", "MONTH", "01-01-2027", {"31-01-2027", "28-02-2027", "31-03-2027", "30-04-2027"}, {},
     {"28-02-2027", "28-03-2027", "30-04-2027", "30-05-2027"}, {"28-01-2027", "28-02-2027", "30-03-2027", "30-04-2027"}},
    {"MonthFrom29thFebLeap", "MONTH", "01-02-2024", {"29-02-2024", "29-03-2024", "29-04-2024"}, {},
     {"29-03-2024", "29-04-2024", "29-05-2024"}},
    // Rows 12 and 13 of a chain from 29-02-2024: 29-01-2025 and 28-02-2025.
    {"MonthFrom29thFebIntoNextYear", "MONTH", "01-02-2024",
     {"29-02-2024", "29-03-2024", "29-04-2024", "29-05-2024", "29-06-2024", "29-07-2024", "29-08-2024", "29-09-2024",
      "29-10-2024", "29-11-2024", "29-12-2024", "29-01-2025", "28-02-2025"},
     {"100", "100", "100", "100", "100", "100", "100", "100", "100", "100", "100"},
     {"29-02-2024", "29-03-2024", "29-04-2024", "29-05-2024", "29-06-2024", "29-07-2024", "29-08-2024", "29-09-2024",
      "29-10-2024", "29-11-2024", "29-12-2024", "28-02-2025", "28-03-2025"},
     {"29-02-2024", "29-03-2024", "29-04-2024", "29-05-2024", "29-06-2024", "29-07-2024", "29-08-2024", "29-09-2024",
      "29-10-2024", "29-11-2024", "29-12-2024", "28-01-2025", "28-02-2025"}},
    // Paid rows stay; a part-paid row moves.
    {"MonthPaidRowsStay", "MONTH", "01-01-2027", {"31-01-2027", "28-02-2027", "31-03-2027"}, {"100", "40"},
     {"31-01-2027", "28-03-2027", "30-04-2027"}, {"31-01-2027", "28-02-2027", "30-03-2027"}},
    {"Week", "WEEK", "01-01-2027", {"08-01-2027", "15-01-2027", "22-01-2027"}, {"100"},
     {"08-01-2027", "22-01-2027", "29-01-2027"}},
    {"Daily", "DAILY", "01-01-2027", {"02-01-2027", "03-01-2027", "04-01-2027"}, {}, {"03-01-2027", "04-01-2027", "05-01-2027"}},
    {"FourteenDays", "14DAYS", "01-01-2027", {"15-01-2027", "29-01-2027", "12-02-2027"}, {},
     {"29-01-2027", "12-02-2027", "26-02-2027"}},
};
}

class CollectExtend : public CollectTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(CollectExtend, ExtendAndCutShortMoveEachOpenRowFromItsOwnDate)
{
    const ShiftCase& c = GetParam();
    const QVector<QDate> original = dates(c.dues);
    // NextDueDate starts at the first row even when that row is paid, so the later check proves it
    // was moved on to the first open row.
    addLoan("L1", "HQ", "HQ0001", c.word, D(c.loanDate), original.first());
    addRows("L1", "HQ0001", original, c.paid);

    // The last argument sets the direction: false extends, true cuts short.
    const ShiftOutcome ext = ShiftSchedule("L1", c.word, ReadExtendSchedule("L1"), false);
    ASSERT_TRUE(ext.ok) << ext.error.toStdString() << ext.refusal.toStdString();
    EXPECT_EQ(dueDates("L1"), dates(c.extended));
    // Index of the first open row. No payments give 0; 100 and 40 give 2 - 1 = 1, as the last is
    // only partial; eleven payments of 100 give 11, so that 13 - 11 = 2 rows move.
    const int firstOpen = int(c.paid.size()) - (c.paid.isEmpty() || QByteArray(c.paid.last()) == "100" ? 0 : 1);
    EXPECT_EQ(ext.moved, original.size() - firstOpen);
    EXPECT_EQ(loanDate("L1", "NextDueDate"), D(c.extended.at(firstOpen)));
    EXPECT_EQ(loanDate("L1", "NextCall"), D(c.extended.at(firstOpen)));

    // The schedule is read again because the first shift changed the dates that this one starts
    // from.
    const ShiftOutcome cut = ShiftSchedule("L1", c.word, ReadExtendSchedule("L1"), true);
    ASSERT_TRUE(cut.ok) << cut.error.toStdString() << cut.refusal.toStdString();
    const QVector<QDate> back = c.cutBack.isEmpty() ? original : dates(c.cutBack);
    EXPECT_EQ(dueDates("L1"), back);
    EXPECT_EQ(loanDate("L1", "NextDueDate"), back.at(firstOpen));
    EXPECT_EQ(loanDate("L1", "NextCall"), back.at(firstOpen));
}

// The case name becomes part of the test name, so it must be unique and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Chains, CollectExtend, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CollectExtendDates, AMonthStepGoesFromTheRowsOwnDate)
{
    EXPECT_EQ(ShiftedDueDate("MONTH", D("28-02-2027"), false), D("28-03-2027"));
    // A day that the target month lacks becomes its last day. Stepping back, 31-03-2027 and
    // 28-03-2027 therefore both end on 28-02-2027.
    EXPECT_EQ(ShiftedDueDate("MONTH", D("31-03-2027"), true), D("28-02-2027"));
    EXPECT_EQ(ShiftedDueDate("MONTH", D("28-03-2027"), true), D("28-02-2027"));
    EXPECT_EQ(ShiftedDueDate("MONTH", D("15-03-2027"), false), D("15-04-2027"));
    EXPECT_EQ(ShiftedDueDate("MONTH", D("31-01-2027"), false), D("28-02-2027"));
    // DAYS with no number in front gives no interval, unlike 14DAYS, and the result is empty
    // instead of a date.
    EXPECT_FALSE(ShiftedDueDate("DAYS", D("31-01-2027"), false).has_value());
}

TEST_F(CollectTest, CutShortRefusesARowOnTheLoanDateOrOnAnEarlierPaidRow)
{
    // First row would land on 31-12-2026, before the loan date.
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"));
    addRows("L1", "HQ0001", {D("31-01-2027"), D("28-02-2027")});
    ShiftOutcome o = ShiftSchedule("L1", "MONTH", ReadExtendSchedule("L1"), true);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.refusal.toStdString(), "Schedule 1 cannot cut short to 31-12-2026, not after loan date 01-01-2027");
    // Row 2 could go to 28-01-2027 and still follow the loan date, but one refused row keeps all
    // rows in place.
    EXPECT_EQ(dueDates("L1"), (QVector<QDate>{D("31-01-2027"), D("28-02-2027")}));

    // Row 2 would land before paid row 1's date.
    addLoan("L2", "HQ", "HQ0001", "MONTH", D("01-12-2026"), D("31-01-2027"));
    addRows("L2", "HQ0001", {D("31-01-2027"), D("28-02-2027")}, {"100"});
    o = ShiftSchedule("L2", "MONTH", ReadExtendSchedule("L2"), true);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.refusal.toStdString(), "Schedule 2 cannot cut short to 28-01-2027, not after paid schedule dated 31-01-2027");
    EXPECT_EQ(dueDates("L2"), (QVector<QDate>{D("31-01-2027"), D("28-02-2027")}));
    // NextCall had no value before and has none now, so a refusal leaves the loan row alone as
    // well.
    EXPECT_FALSE(loanDate("L2", "NextCall").isValid());
}

TEST_F(CollectTest, AMoveThatWouldLeaveTheTypedDateRangeIsRefused)
{
    struct Case { const char* loan; const char* loanDate; QVector<const char*> dues; bool backward; const char* refusal; };
    // DAILY moves by one day, which puts each case right at the edge: 30-12-2100 may reach
    // 31-12-2100, and 02-01-1901 may reach 01-01-1901. The loan dates in 1900 keep the loan-date
    // rule from refusing the backward cases first.
    const Case cases[] = {
        {"L1", "01-12-2100", {"29-12-2100", "30-12-2100"}, false, ""},
        {"L2", "01-12-2100", {"30-12-2100", "31-12-2100"}, false, "Schedule 2 cannot extend to 01-01-2101, after 31-12-2100"},
        {"L3", "01-06-1900", {"02-01-1901", "03-01-1901"}, true, ""},
        {"L4", "01-06-1900", {"01-01-1901", "02-01-1901"}, true, "Schedule 1 cannot cut short to 31-12-1900, before 01-01-1901"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loan);
        const QVector<QDate> dues = dates(c.dues);
        addLoan(c.loan, "HQ", "HQ0001", "DAILY", D(c.loanDate), dues.first());
        addRows(c.loan, "HQ0001", dues);
        const ShiftOutcome o = ShiftSchedule(c.loan, "DAILY", ReadExtendSchedule(c.loan), c.backward);
        // An empty refusal text marks a case that must succeed.
        EXPECT_EQ(o.ok, !*c.refusal) << o.error.toStdString();
        EXPECT_EQ(o.refusal.toStdString(), c.refusal);
        // Keeps the old dates unless the move succeeded. For L2 this also covers row 1, which
        // could have gone to 31-12-2100 but must stay because row 2 is refused.
        QVector<QDate> moved = dues;
        if (o.ok)
            for (QDate& d : moved) d = d.addDays(c.backward ? -1 : 1);
        EXPECT_EQ(dueDates(c.loan), moved);
        EXPECT_EQ(loanDate(c.loan, "NextDueDate"), moved.first());
    }
}

TEST_F(CollectTest, AFullyPaidLoanMovesNothingAndItsLoanRowStays)
{
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"));
    addRows("L1", "HQ0001", {D("31-01-2027"), D("28-02-2027")}, {"100", "100"});
    const ShiftOutcome o = ShiftSchedule("L1", "MONTH", ReadExtendSchedule("L1"), false);
    // Having nothing to move counts as success; a moved count of 0 is what tells the caller, and
    // neither date of the loan is written.
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.moved, 0);
    EXPECT_EQ(loanDate("L1", "NextDueDate"), D("31-01-2027"));
    EXPECT_FALSE(loanDate("L1", "NextCall").isValid());
}

TEST_F(CollectTest, ExtendOfABadIntervalWordRollsBackAndLoanOfAnotherCompanyIsRefused)
{
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"));
    addRows("L1", "HQ0001", {D("31-01-2027"), D("28-02-2027")});
    // XDAYS cannot be stepped, which ends as an error and not as a refusal, with the schedule
    // unchanged.
    const ShiftOutcome o = ShiftSchedule("L1", "XDAYS", ReadExtendSchedule("L1"), false);
    EXPECT_FALSE(o.ok);
    EXPECT_FALSE(o.error.isEmpty());
    EXPECT_EQ(dueDates("L1"), (QVector<QDate>{D("31-01-2027"), D("28-02-2027")}));

    addLoan("B1", "BR", "BR0001", "MONTH", D("01-01-2027"), D("31-01-2027"));
    ExtendLoanInfo info;
    CurrentUserLevel = 5;
    // Even level 5 does not open a loan of another company here. The info is filled all the same,
    // so the caller can name BR.
    EXPECT_EQ(ReadExtendLoan("B1", info), ExtendLoanFind::OtherCompany);
    EXPECT_EQ(info.CompCode, "BR");
    EXPECT_EQ(ReadExtendLoan("NOPE", info), ExtendLoanFind::NotFound);
    EXPECT_EQ(ReadExtendLoan("L1", info), ExtendLoanFind::Found);
    EXPECT_EQ(info.CustName, "TAN AH KOW");
}
