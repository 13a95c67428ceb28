// Schedule rules: due dates, rows of Personal and Flexi loans, refusals, sums.
#include "schedule/calculators.h"
#include "schedule/periodinterest.h"
#include "schedule/schedule.h"
#include "schedule_cases.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {


// A refusal counts as a non-fatal failure here, because gtest's ASSERT macros need a function that
// returns void. The test then goes on with whatever g holds, so a caller that indexes rows should
// assert the row count first.
GeneratedSchedule generate(const ScheduleTerms& t)
{
    GeneratedSchedule g;
    QString err;
    EXPECT_TRUE(GenerateSchedule(t, g, &err)) << err.toStdString();
    return g;
}

} // namespace

// ---- due dates ----

struct DueDateCase {
    const char* word;
    const char* first;
    // Starts with the first due date itself, and its length is also the number of dates asked for,
    // so adding a date to a case lengthens the chain under test.
    std::vector<const char*> expected;
};

// A month step is clipped to the length of the month but measured from the first date's day, so
// 30-01-2023 gives 28-02 and then 30-03, not 28-03. Intervals counted in days just add their days
// and may skip a month: 31-01-2024 plus 30 days is 01-03-2024.
TEST(ScheduleDueDates, ChainsByInterval)
{
    const DueDateCase cases[] = {
        {"MONTH", "31-01-2024", {"31-01-2024", "29-02-2024", "31-03-2024", "30-04-2024", "31-05-2024"}},
        {"MONTH", "30-01-2023", {"30-01-2023", "28-02-2023", "30-03-2023", "30-04-2023"}},
        // The stepping chain falls to 28 in a common year; the due day still comes back to 31.
        {"MONTH", "31-01-2023", {"31-01-2023", "28-02-2023", "31-03-2023", "30-04-2023", "31-05-2023"}},
        {"MONTH", "29-01-2023", {"29-01-2023", "28-02-2023", "29-03-2023", "29-04-2023"}},
        {"MONTH", "31-12-2023", {"31-12-2023", "31-01-2024", "29-02-2024", "31-03-2024"}},
        {"MONTH", "15-01-2024", {"15-01-2024", "15-02-2024", "15-03-2024"}},
        {"MONTH", "30-11-2024", {"30-11-2024", "30-12-2024", "30-01-2025", "28-02-2025", "30-03-2025"}},
        {"WEEK", "15-03-2024", {"15-03-2024", "22-03-2024", "29-03-2024", "05-04-2024"}},
        {"DAILY", "31-01-2024", {"31-01-2024", "01-02-2024", "02-02-2024"}},
        {"14DAYS", "15-03-2024", {"15-03-2024", "29-03-2024", "12-04-2024"}},
        // Only MONTH keeps the first due day: 30 DAYS is a plain step.
        {"30DAYS", "31-01-2024", {"31-01-2024", "01-03-2024", "31-03-2024"}},
        // Letter case and blanks around the word do not matter, for the step and the day alike.
        {"Month", "31-01-2023", {"31-01-2023", "28-02-2023", "31-03-2023", "30-04-2023", "31-05-2023"}},
        {" month ", "31-01-2024", {"31-01-2024", "29-02-2024", "31-03-2024"}},
        {"week", "15-03-2024", {"15-03-2024", "22-03-2024", "29-03-2024"}},
        {"14days", "15-03-2024", {"15-03-2024", "29-03-2024", "12-04-2024"}},
    };
    for (const auto& c : cases) {
        const QVector<QDate> got = ScheduleDueDates(QString::fromLatin1(c.word), D(c.first), int(c.expected.size()));
        // Fatal on purpose: the loop below indexes got by the expected length and would run past
        // the end of a shorter list.
        ASSERT_EQ(got.size(), int(c.expected.size())) << c.word << " " << c.first;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(got[int(i)], D(c.expected[i])) << c.word << " from " << c.first << " row " << i + 1;
    }
}

// An interval that cannot be stepped gives an empty list, not a partial one. That includes 0DAYS,
// which has the right form but would repeat the same date for ever.
TEST(ScheduleDueDates, UnknownIntervalGivesNoDates)
{
    EXPECT_TRUE(ScheduleDueDates(QStringLiteral("FORTNIGHT"), D("15-01-2024"), 3).isEmpty());
    EXPECT_TRUE(ScheduleDueDates(QStringLiteral("0DAYS"), D("15-01-2024"), 3).isEmpty());
}

// ---- Personal Loan rows ----

TEST(GenerateSchedule, PersonalFlatRows)
{
    // Flat interest is the same in each row: 120.00 over 12 rows is 10.00, leaving 93.33 - 10.00 =
    // 83.33 of capital.
    const GeneratedSchedule g = generate(personal1000());
    ASSERT_EQ(g.rows.size(), 12);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(g.rows[i].CapitalAmt, M("83.33")) << "row " << i + 1;
        EXPECT_EQ(g.rows[i].InterestAmt, M("10.00")) << "row " << i + 1;
        EXPECT_EQ(g.rows[i].PayableAmt, M("93.33")) << "row " << i + 1;
    }
    // The last row takes the loan's last payment of 93.37, which picks up the cents lost by
    // rounding: 11 x 83.33 = 916.63, and 83.37 more makes exactly 1000.00.
    EXPECT_EQ(g.rows[11].CapitalAmt, M("83.37"));
    EXPECT_EQ(g.rows[11].InterestAmt, M("10.00"));
    EXPECT_EQ(g.rows[11].PayableAmt, M("93.37"));
    EXPECT_EQ(g.TotLoanInt, M("120.00"));
    // FIntAmt follows the rule of 78 even where the interest charged is flat: 12/78 of 120.00 is
    // 18.46 in the first row and 1/78 is 1.54 in the last.
    EXPECT_EQ(g.rows[0].FIntAmt, M("18.46"));
    EXPECT_EQ(g.rows[11].FIntAmt, M("1.54"));
    EXPECT_EQ(g.OrgDueDate, D("15-01-2024"));
    // Set for Flexi loans alone; a Personal Loan's last payment is an input, so there is nothing
    // to hand back.
    EXPECT_FALSE(g.flexiLastPayment.has_value());
    // Columns as generated.
    for (int i = 0; i < g.rows.size(); ++i) {
        const ScheduleRow& r = g.rows[i];
        EXPECT_EQ(r.SchID, i + 1);
        EXPECT_EQ(r.LoanID, QStringLiteral("C0001-001"));
        EXPECT_EQ(r.CustID, QStringLiteral("C0001"));
        EXPECT_EQ(r.IntDate, r.DueDate);
        // The whole opening balance, 1000 plus 120 interest, is repeated in each row; it does not
        // run down from row to row.
        EXPECT_EQ(r.LoanBal, M("1120"));
        // Paid, late and extra amounts start at zero, so a fresh schedule carries no trace of
        // payments.
        for (Money z : {r.IntChargeAmt, r.IntAmt, r.Payment, r.CapitalPayment, r.InterestPayment, r.DragInt,
                        r.DragIntPaid, r.LateInt, r.PayExtra})
            EXPECT_TRUE(z.isZero());
    }
}

// Reducing moves interest to the early rows without changing the instalment or the total. Row n of
// 12 gets (13 - n)/78 of 120.00, and the capital is what remains of the payment: 93.33 - 18.46 =
// 74.87 in row 1, 93.37 - 1.54 = 91.83 in row 12.
TEST(GenerateSchedule, PersonalReducingRows)
{
    const GeneratedSchedule g = generate(personal1000(InterestSpread::Reducing));
    ASSERT_EQ(g.rows.size(), 12);
    const char* interest[] = {"18.46", "16.92", "15.38", "13.85", "12.31", "10.77",
                              "9.23",  "7.69",  "6.15",  "4.62",  "3.08",  "1.54"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(g.rows[i].InterestAmt, M(interest[i])) << "row " << i + 1;
        // The last row is left out because it pays 93.37, checked below.
        if (i < 11) EXPECT_EQ(g.rows[i].PayableAmt, M("93.33")) << "row " << i + 1;
    }
    EXPECT_EQ(g.rows[0].CapitalAmt, M("74.87"));
    EXPECT_EQ(g.rows[11].CapitalAmt, M("91.83"));
    EXPECT_EQ(g.rows[11].PayableAmt, M("93.37"));
    EXPECT_EQ(g.TotLoanInt, M("120.00"));
}

// Grace rows come ahead of the 12 ordinary ones and pay interest alone, so two of them make 14
// rows and add 2 x 10.00 to the total interest: 120.00 becomes 140.00. Both spreads treat them
// alike; they differ from the third row on.
TEST(GenerateSchedule, PersonalGraceRows)
{
    for (InterestSpread spread : {InterestSpread::Flat, InterestSpread::Reducing}) {
        ScheduleTerms t = personal1000(spread);
        t.LoanTerm2 = 2;
        // Must grow with the grace interest: 2 x 10.00 + 11 x 93.33 + 93.37 = 1140.00.
        t.LoanBal = M("1140");
        const GeneratedSchedule g = generate(t);
        ASSERT_EQ(g.rows.size(), 14);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(g.rows[i].CapitalAmt.isZero());
            EXPECT_EQ(g.rows[i].InterestAmt, M("10.00"));
            EXPECT_EQ(g.rows[i].PayableAmt, M("10.00"));
            EXPECT_EQ(g.rows[i].FIntAmt, M("10.00")); // capped lead interest 20 over 2 rows
        }
        // The first amortising row has the rule-of-78 factor T.
        EXPECT_EQ(g.rows[2].FIntAmt, M("18.46"));
        // Grace rows do not use up rule-of-78 weights, so under Reducing the third row still gets
        // the full 12/78 share, 18.46.
        EXPECT_EQ(g.rows[2].InterestAmt, spread == InterestSpread::Flat ? M("10.00") : M("18.46"));
        EXPECT_EQ(g.rows[13].FIntAmt, M("1.54"));
        EXPECT_EQ(g.rows[13].PayableAmt, M("93.37"));
        EXPECT_EQ(g.TotLoanInt, M("140.00"));
        // Grace rows take up due dates as well: the first is due on 15-01, so the first row that
        // repays capital falls two months later.
        EXPECT_EQ(g.rows[2].DueDate, D("15-03-2024"));
    }
}

// The rate behind FIntAmt is rounded to a whole number, half to even, and capped at 18, or at 12
// for a secured loan. The 10.5 case tells the rounding apart: half up would make it 11 and give
// 16.92 in place of 15.38.
TEST(GenerateSchedule, CappedRate)
{
    // FIntAmt of row 1 of a 12-row loan of 1000: Rc/12 x 10 x 12 / 78 x 12.
    struct Case { double rate; bool secured; const char* fint1; };
    const Case cases[] = {
        {12, false, "18.46"},   // below 18: the rate itself
        {10.5, false, "15.38"}, // 10.5 rounds half to even: 10 -> 100 / 78 x 12
        {11.5, false, "18.46"}, // 11.5 rounds to 12
        {24, false, "27.69"},   // capped at 18 -> 180 / 78 x 12
        {15, true, "18.46"},    // secured: capped at 12
        {10, true, "15.38"},
    };
    for (const auto& c : cases) {
        // Instalments and balance keep their usual figures while the rate changes, because FIntAmt
        // is worked out from the principal, rate and term, not from the payments.
        ScheduleTerms t = personal1000();
        t.InsRate = c.rate;
        t.secured = c.secured;
        const GeneratedSchedule g = generate(t);
        EXPECT_EQ(g.rows[0].FIntAmt, M(c.fint1)) << c.rate << (c.secured ? " secured" : "");
    }
}

// With one instalment the first row is also the last, so the last-row rule must win: the row
// repays the whole principal whatever the ordinary instalment is.
TEST(GenerateSchedule, OneInstalmentIsTheLastRow)
{
    ScheduleTerms t = personal1000();
    t.LoanTerm = 1;
    t.InstallmentAmt = M("1010");
    t.LastPayment = M("1010");
    t.LoanBal = M("1010");
    GeneratedSchedule g = generate(t);
    ASSERT_EQ(g.rows.size(), 1);
    EXPECT_EQ(g.rows[0].CapitalAmt, M("1000"));
    EXPECT_EQ(g.rows[0].InterestAmt, M("10"));
    EXPECT_EQ(g.rows[0].PayableAmt, M("1010"));
    // The weights of a one-row loan add up to 1, so the row takes all of the interest.
    EXPECT_EQ(g.rows[0].FIntAmt, M("10")); // 12/12 x 10 x 1
    EXPECT_EQ(g.TotLoanInt, M("10"));

    // The instalment fields are left at their 12-month values on purpose. The row still pays 10000
    // plus 31 days of interest, 101.92, which shows that the last Flexi row clears the balance and
    // ignores the instalment.
    ScheduleTerms f = flexi10000();
    f.LoanTerm = 1;
    g = generate(f);
    ASSERT_EQ(g.rows.size(), 1);
    EXPECT_EQ(g.rows[0].InterestAmt, M("101.92"));
    EXPECT_EQ(g.rows[0].PayableAmt, M("10101.92"));
    EXPECT_EQ(g.rows[0].CapitalAmt, M("10000"));
    ASSERT_TRUE(g.flexiLastPayment.has_value());
    EXPECT_EQ(*g.flexiLastPayment, M("10101.92"));
}

// ---- Flexi Loan rows ----

TEST(GenerateSchedule, FlexiRows)
{
    // Interest is charged on the balance still owed, for the days of the due month over 365.
    // January: 10000 x 12% x 31/365 = 101.92, so 888.49 - 101.92 = 786.57 goes to capital.
    // February then charges 9213.43 for 29 days, 87.84. An error in one row's capital therefore
    // carries into the rows after it.
    const GeneratedSchedule g = generate(flexi10000());
    ASSERT_EQ(g.rows.size(), 12);
    EXPECT_EQ(g.rows[0].InterestAmt, M("101.92"));
    EXPECT_EQ(g.rows[0].CapitalAmt, M("786.57"));
    EXPECT_EQ(g.rows[0].PayableAmt, M("888.49"));
    EXPECT_EQ(g.rows[1].InterestAmt, M("87.84"));
    EXPECT_EQ(g.rows[1].CapitalAmt, M("800.65"));
    EXPECT_EQ(g.rows[2].InterestAmt, M("85.74"));
    // FIntAmt does not follow the reducing balance: it is 12/78 of the flat interest on the full
    // principal, 1200, though the rows charge 662.27 in all.
    EXPECT_EQ(g.rows[0].FIntAmt, M("184.62"));
    // The last row pays the interest plus the whole remaining balance.
    EXPECT_EQ(g.rows[11].InterestAmt, M("8.97"));
    // The balance left after 11 rows. Adding December's 8.97 gives 888.88, which differs from the
    // instalment of 888.49 and is handed back in flexiLastPayment so that the loan can store it.
    EXPECT_EQ(g.rows[11].CapitalAmt, M("879.91"));
    EXPECT_EQ(g.rows[11].PayableAmt, M("888.88"));
    ASSERT_TRUE(g.flexiLastPayment.has_value());
    EXPECT_EQ(*g.flexiLastPayment, M("888.88"));
    EXPECT_EQ(g.TotLoanInt, M("662.27"));
    // For a Flexi loan this is the principal without interest, unlike the 1120 of the Personal
    // rows, and it too stays the same in each row.
    for (const ScheduleRow& r : g.rows) EXPECT_EQ(r.LoanBal, M("10000"));
}

// A grace row repays no capital, so the interest of the next row is worked out on the same 10000.
// Only the month's length moves it: 101.92 for 31 days, 95.34 for 29.
TEST(GenerateSchedule, FlexiGraceRowsKeepTheBalance)
{
    ScheduleTerms t = flexi10000();
    t.LoanTerm2 = 2;
    const GeneratedSchedule g = generate(t);
    ASSERT_EQ(g.rows.size(), 14);
    EXPECT_EQ(g.rows[0].InterestAmt, M("101.92"));  // January, 31 days
    EXPECT_EQ(g.rows[0].PayableAmt, M("101.92"));
    EXPECT_TRUE(g.rows[0].CapitalAmt.isZero());
    EXPECT_EQ(g.rows[1].InterestAmt, M("95.34"));   // February 2024, 29 days, same balance
    EXPECT_TRUE(g.rows[1].CapitalAmt.isZero());
    EXPECT_EQ(g.rows[0].FIntAmt, M("100.00"));      // capped lead 12/12 x 100 x 2 over 2 rows
    EXPECT_EQ(g.rows[2].InterestAmt, M("101.92"));  // March, full balance still owed
    EXPECT_EQ(g.rows[2].PayableAmt, M("888.49"));
    EXPECT_EQ(g.rows[2].FIntAmt, M("184.62"));
    Money capital;
    for (const ScheduleRow& r : g.rows) capital += r.CapitalAmt;
    // The grace rows add nothing here; the 12 rows after them still repay the principal to the
    // cent.
    EXPECT_EQ(capital, M("10000"));
}

// Month intervals use the length of the due month and ignore the previous date; the others count
// the days between the two dates, or one interval when there is no previous date.
TEST(PeriodInterestDays, MonthDaysOrDaysSinceThePreviousDueDate)
{
    struct Case { const char* word; const char* due; const char* previous; int days; };
    const Case cases[] = {
        {"MONTH", "15-02-2024", "15-01-2024", 29},   // the due month's days, whatever the previous date
        {"MONTH", "15-02-2023", "", 28},
        {"month", "31-03-2024", "29-02-2024", 31},
        {"WEEK", "22-03-2024", "15-03-2024", 7},
        {"WEEK", "25-03-2024", "15-03-2024", 10},    // a moved due date: the days it really covers
        {"WEEK", "15-03-2024", "", 7},               // the first period: one interval
        {"Daily", "15-03-2024", "", 1},
        {"14DAYS", "29-03-2024", "15-03-2024", 14},
        {"14DAYS", "15-03-2024", "", 14},
        {"FORTNIGHT", "15-02-2024", "", 29},         // no interval: the month rule
    };
    for (const auto& c : cases) {
        // An empty text in the table stands for a first period and is passed on as an invalid
        // QDate.
        const QDate previous = *c.previous ? D(c.previous) : QDate();
        EXPECT_EQ(PeriodInterestDays(QString::fromLatin1(c.word), D(c.due), previous), c.days)
            << c.word << " " << c.due << " after " << c.previous;
    }
    // A month is one twelfth of the yearly rate whatever its length, and an empty word counts as a
    // month. Other intervals take a daily rate over 365 times their days, so 30 days at 12% is
    // about 0.00986, not 0.01.
    EXPECT_DOUBLE_EQ(PeriodRate(QStringLiteral("MONTH"), 12), 0.01);
    EXPECT_DOUBLE_EQ(PeriodRate(QString(), 12), 0.01);
    EXPECT_DOUBLE_EQ(PeriodRate(QStringLiteral("WEEK"), 12), 0.12 / 365 * 7);
    EXPECT_DOUBLE_EQ(PeriodRate(QStringLiteral("30days"), 12), 0.12 / 365 * 30);
}

// A Flexi Loan on a WEEK, DAILY or n DAYS interval is charged the days since the
// previous due date, at the instalment the calculator gives for that interval.
TEST(GenerateSchedule, FlexiRowsChargeTheDaysOfTheirPeriod)
{
    struct Case {
        const char* word;
        int T;
        const char *inst, *interest1, *capital1, *interest2, *lastPayable, *totalInterest;
    };
    // The columns of a case hang together: 204.26 - 23.01 = 181.25 of capital, then 7 days on
    // 9818.75 make 22.60. The total follows from the payments: 51 x 204.26 + 204.51 - 10000 =
    // 621.77. The MONTH line repeats the figures of the monthly test as a control.
    const Case cases[] = {
        // r2(7 x 12 x 100 / 365) = 23.01 on 10,000.00, not a month's 101.92.
        {"WEEK", 52, "204.26", "23.01", "181.25", "22.60", "204.51", "621.77"},
        {"week", 52, "204.26", "23.01", "181.25", "22.60", "204.51", "621.77"},
        {"DAILY", 30, "335.03", "3.29", "331.74", "3.18", "335.18", "51.05"},
        {"14DAYS", 26, "408.97", "46.03", "362.94", "44.36", "409.02", "633.27"},
        {"MONTH", 12, "888.49", "101.92", "786.57", "87.84", "888.88", "662.27"},
    };
    for (const auto& c : cases) {
        InstalmentFields f;
        f.LoanAmt = QStringLiteral("10000");
        f.InsRate = QStringLiteral("12");
        f.LoanTerm = f.LoanTerm3 = QString::number(c.T);
        f.LoanTerm2 = QStringLiteral("0");
        f.LoanTypeID = QString::fromLatin1(c.word);
        f.DragLoan = 1;
        ASSERT_TRUE(CalcInstalments(f, 2).done) << c.word;
        // Pins the calculator's result first, so that a mismatch further down points at the
        // schedule and not at the instalment it was given.
        ASSERT_EQ(f.InstallmentAmt, QString::fromLatin1(c.inst)) << c.word;

        ScheduleTerms t = flexi10000();
        t.LoanTypeID = QString::fromLatin1(c.word);
        t.LoanTerm = c.T;
        t.InstallmentAmt = t.InstallmentAmt2 = M(c.inst);
        const GeneratedSchedule g = generate(t);
        // The term counts intervals, not months: 52 weekly rows, 30 daily ones.
        ASSERT_EQ(g.rows.size(), c.T) << c.word;
        EXPECT_EQ(g.rows[0].InterestAmt, M(c.interest1)) << c.word;
        EXPECT_EQ(g.rows[0].CapitalAmt, M(c.capital1)) << c.word;
        EXPECT_EQ(g.rows[1].InterestAmt, M(c.interest2)) << c.word;
        EXPECT_EQ(g.rows.last().PayableAmt, M(c.lastPayable)) << c.word;
        EXPECT_EQ(g.TotLoanInt, M(c.totalInterest)) << c.word;
    }

    // An interest-only row ahead is charged its own period too.
    ScheduleTerms t = flexi10000();
    // One weekly grace row leaves the 10000 untouched, so the second row charges the same 7 days
    // on the same balance: 23.01 twice, where the loan without grace falls to 22.60.
    t.LoanTypeID = QStringLiteral("WEEK");
    t.LoanTerm = 52;
    t.LoanTerm2 = 1;
    t.InstallmentAmt = t.InstallmentAmt2 = M("204.26");
    const GeneratedSchedule g = generate(t);
    EXPECT_EQ(g.rows[0].InterestAmt, M("23.01"));
    EXPECT_EQ(g.rows[0].PayableAmt, M("23.01"));
    EXPECT_EQ(g.rows[1].InterestAmt, M("23.01"));
}

// The divisor stays 365 in a leap year: 29 days of February 2024 give 1200 x 29/365 = 95.34, where
// 366 would give 95.08.
TEST(FlexiMonthInterest, DaysOfTheDueMonth)
{
    EXPECT_EQ(FlexiMonthInterest(M("10000"), 12, D("15-02-2024")), M("95.34"));
    EXPECT_EQ(FlexiMonthInterest(M("10000"), 12, D("15-02-2023")), M("92.05"));
    EXPECT_EQ(FlexiMonthInterest(M("10000"), 12, D("15-03-2023")), M("101.92"));
    EXPECT_EQ(FlexiMonthInterest(M("10000"), 12, D("15-04-2023")), M("98.63"));
}

// ---- refusals ----

TEST(GenerateSchedule, RefusesTermsItCannotSchedule)
{
    // The change is a plain function pointer, so the lambdas in the table cannot capture anything.
    struct Case { const char* what; void (*change)(ScheduleTerms&); const char* message; };
    // The date limits are tried one day outside on either side. Late due dates are refused by the
    // first row that leaves the range: monthly from 15-06-2100, the seventh falls in December and
    // the eighth in January 2101. Two grace rows push a 12-month loan out in the same way, at row
    // 13. The endless term adds up to 4,000,000,000 rows, more than a 32-bit int holds, and must
    // be refused before rows are made.
    const Case cases[] = {
        {"term 0", [](ScheduleTerms& t) { t.LoanTerm = 0; }, "Loan Term cannot in 0"},
        {"negative term", [](ScheduleTerms& t) { t.LoanTerm = -3; }, "Invalid Loan Term Value"},
        {"negative grace", [](ScheduleTerms& t) { t.LoanTerm2 = -1; }, "Invalid Interest Term Value"},
        {"endless term", [](ScheduleTerms& t) { t.LoanTerm = 2000000000; t.LoanTerm2 = 2000000000; },
         "Invalid Loan Term Value"},
        {"rate not a number", [](ScheduleTerms& t) { t.InsRate = std::nan(""); }, "Invalid Interest Amount"},
        {"unknown word", [](ScheduleTerms& t) { t.LoanTypeID = QStringLiteral("FORTNIGHT"); },
         "Invalid repayment interval \"FORTNIGHT\""},
        {"0 DAYS", [](ScheduleTerms& t) { t.LoanTypeID = QStringLiteral("0DAYS"); }, "Invalid repayment interval \"0DAYS\""},
        {"DAYS without a number", [](ScheduleTerms& t) { t.LoanTypeID = QStringLiteral("xDAYS"); },
         "Invalid repayment interval \"xDAYS\""},
        {"empty word", [](ScheduleTerms& t) { t.LoanTypeID.clear(); }, "Invalid repayment interval \"\""},
        {"no first due date", [](ScheduleTerms& t) { t.NextDueDate = QDate(); }, "Invalid Next Due Date, Please check"},
        {"first due before 1901", [](ScheduleTerms& t) { t.NextDueDate = D("31-12-1900"); }, "Invalid Next Due Date, Please check"},
        {"first due after 2100", [](ScheduleTerms& t) { t.NextDueDate = D("01-01-2101"); }, "Invalid Next Due Date, Please check"},
        // Due dates that would run past the range, or past the calendar's last year.
        {"last due after 2100", [](ScheduleTerms& t) { t.NextDueDate = D("15-06-2100"); },
         "Due date of instalment 8 is outside 01-01-1901 to 31-12-2100, Please check"},
        {"grace rows push it out", [](ScheduleTerms& t) { t.NextDueDate = D("31-01-2100"); t.LoanTerm2 = 2; },
         "Due date of instalment 13 is outside 01-01-1901 to 31-12-2100, Please check"},
        {"daily past the year", [](ScheduleTerms& t) { t.LoanTypeID = QStringLiteral("DAILY"); t.NextDueDate = D("25-12-2100"); },
         "Due date of instalment 8 is outside 01-01-1901 to 31-12-2100, Please check"},
    };
    for (const auto& c : cases) {
        // Fresh valid terms for each case, so the message can come from nothing but the change
        // applied.
        ScheduleTerms t = personal1000();
        c.change(t);
        GeneratedSchedule g;
        // Leftover rows are planted so that the check below proves a refusal empties the result; a
        // caller that reuses it cannot mistake an old schedule for a new one.
        g.rows.resize(3);
        QString err;
        EXPECT_FALSE(GenerateSchedule(t, g, &err)) << c.what;
        EXPECT_EQ(err, QString::fromUtf8(c.message)) << c.what;
        EXPECT_TRUE(g.rows.isEmpty()) << c.what;
    }
}

// Amounts may carry thousands separators, and the interval word is trimmed and put in capitals.
// Anything else that does not read as a number or a date is refused with the message of its own
// field.
TEST(ScheduleTermsFromFields, ReadsTheScreenAndRefusesNonNumbers)
{
    ScheduleFieldTexts f;
    f.LoanID = QStringLiteral("C0001-001");
    f.CustID = QStringLiteral("C0001");
    f.DragLoan = 0;
    f.LoanPurpose = 1;
    f.LoanType = 0;
    f.LoanAmt = QStringLiteral("1,000.00");
    f.InsRate = QStringLiteral("12");
    f.LoanTerm = QStringLiteral("12");
    f.LoanTerm2 = QStringLiteral("0");
    f.LoanTypeID = QStringLiteral(" Month");
    f.NextDueDate = QStringLiteral("15-01-2024");
    f.InstallmentAmt = QStringLiteral("93.33");
    f.InstallmentAmt2 = QStringLiteral("93.33");
    f.LastPayment = QStringLiteral("93.37");
    f.LoanBal = QStringLiteral("1,120.00");
    ScheduleTerms t;
    QString err;
    ASSERT_TRUE(ScheduleTermsFromFields(f, t, &err)) << err.toStdString();
    EXPECT_EQ(t.LoanAmt, M("1000"));
    EXPECT_EQ(t.LoanBal, M("1120"));
    // Comes from LoanPurpose 1, and the secured flag below from LoanType 0, so a zero LoanType is
    // a real choice and not an unset one.
    EXPECT_EQ(t.spread, InterestSpread::Reducing);
    EXPECT_TRUE(t.secured);
    EXPECT_EQ(t.NextDueDate, D("15-01-2024"));
    EXPECT_EQ(t.LoanTypeID, QStringLiteral("MONTH"));

    // A pointer to member lets one loop spoil a different text field in each case.
    struct Case { QString ScheduleFieldTexts::*field; const char* text; const char* message; };
    // An empty amount is refused, not read as zero, and an empty grace period has a message of its
    // own. A text that merely begins with a valid amount is refused as a whole, so 1,120.00 is not
    // picked out of the last one.
    const Case cases[] = {
        {&ScheduleFieldTexts::LoanAmt, "1O00", "Invalid Loan Amt"},
        {&ScheduleFieldTexts::LoanAmt, "", "Invalid Loan Amt"},
        {&ScheduleFieldTexts::InsRate, "12%", "Invalid Interest Amount"},
        {&ScheduleFieldTexts::LoanTerm, "twelve", "Invalid Loan Term Value"},
        {&ScheduleFieldTexts::LoanTerm2, "", "Grace Period is require"},
        {&ScheduleFieldTexts::NextDueDate, "31-02-2024", "Invalid Next Due Date, Please check"},
        {&ScheduleFieldTexts::LastPayment, "9x", "Invalid Final Payment Amount"},
        {&ScheduleFieldTexts::LoanBal, "1,120.00; DROP TABLE SchMast", "Invalid Loan Balance"},
    };
    for (const auto& c : cases) {
        ScheduleFieldTexts bad = f;
        // Member access binds tighter than the pointer-to-member operator, so this reads as
        // bad.*(c.field). Working on a copy keeps f valid for the next case.
        bad.*c.field = QString::fromLatin1(c.text);
        ScheduleTerms out;
        EXPECT_FALSE(ScheduleTermsFromFields(bad, out, &err)) << c.text;
        EXPECT_EQ(err, QString::fromLatin1(c.message)) << c.text;
    }
}

// ---- sums over many loans ----

TEST(GenerateSchedule, SumsAgreeWithTheTerms)
{
    const int terms[] = {1, 2, 3, 12, 36, 120, 360};
    const char* amounts[] = {"1000", "1000.50", "25000", "123456.78"};
    const char* words[] = {"MONTH", "WEEK", "DAILY", "14DAYS"};
    int n = 0;
    for (int T : terms)
        for (int T2 : {0, 3})
            for (const char* amount : amounts)
                for (int scheme : {0, 1})
                    for (InterestSpread spread : {InterestSpread::Flat, InterestSpread::Reducing}) {
                        // The words take turns loan by loan instead of multiplying the grid. Four
                        // scheme and spread pairs lie inside, so MONTH falls on flat Personal
                        // loans, WEEK on reducing Personal, DAILY on flat Flexi and 14DAYS on
                        // reducing Flexi; adding a value to an inner loop shifts this pairing.
                        const char* word = words[n++ % 4];
                        // The screen's calculator gives the instalments the schedule takes.
                        InstalmentFields f;
                        f.LoanAmt = QString::fromLatin1(amount);
                        f.InsRate = QStringLiteral("18");
                        f.LoanTerm = f.LoanTerm3 = QString::number(T);
                        f.LoanTerm2 = QString::number(T2);
                        f.DragLoan = scheme;
                        f.LoanTypeID = QString::fromLatin1(word);
                        ASSERT_TRUE(CalcInstalments(f, 2).done);
                        ScheduleTerms t;
                        t.LoanID = QStringLiteral("X-001");
                        t.scheme = scheme ? LoanScheme::Flexi : LoanScheme::Personal;
                        t.spread = spread;
                        t.LoanAmt = M(amount);
                        t.InsRate = 18;
                        t.LoanTerm = T;
                        t.LoanTerm2 = T2;
                        t.LoanTypeID = QString::fromLatin1(word);
                        // The 31st makes the month rows pass through shorter months, where the due
                        // day is clipped and must come back.
                        t.NextDueDate = D("31-01-2024");
                        t.InstallmentAmt = *ParseAmountText(f.InstallmentAmt);
                        t.InstallmentAmt2 = t.InstallmentAmt;
                        t.LastPayment = *ParseAmountText(f.LastPayment);
                        // The meaning depends on the scheme: principal plus interest for Personal,
                        // principal alone for Flexi. The two branches below compare different sums
                        // with it for that reason.
                        t.LoanBal = *ParseAmountText(f.LoanBal);
                        const GeneratedSchedule g = generate(t);
                        const std::string label = std::string(amount) + " T" + std::to_string(T) + " T2 "
                                                  + std::to_string(T2) + " scheme " + std::to_string(scheme)
                                                  + " " + word;
                        ASSERT_EQ(g.rows.size(), T + T2) << label;
                        Money capital, interest, payable;
                        for (const ScheduleRow& r : g.rows) {
                            capital += r.CapitalAmt;
                            interest += r.InterestAmt;
                            payable += r.PayableAmt;
                            EXPECT_EQ(r.PayableAmt, r.CapitalAmt + r.InterestAmt) << label;
                        }
                        EXPECT_EQ(interest, g.TotLoanInt) << label;
                        // Personal payments may miss the balance by half a cent for each grace
                        // row: 0.015 for three, and nothing at all without grace.
                        if (scheme == 0) {
                            EXPECT_EQ(capital, t.LoanAmt) << label;
                            // The payments make the balance; grace rows round their share of the
                            // grace interest to the cent.
                            EXPECT_LE((payable - t.LoanBal).abs(), M("0.005") * T2) << label;
                            // Measured against the payments and not the balance, so the grace
                            // rounding drops out and the match must be exact.
                            EXPECT_EQ(interest, payable - t.LoanAmt) << label;
                        } else {
                            EXPECT_EQ(capital, t.LoanBal) << label;
                            // The last row and the separately returned last payment must agree, or
                            // the loan would store an amount its schedule does not ask for.
                            EXPECT_EQ(g.rows.last().PayableAmt, *g.flexiLastPayment) << label;
                        }
                        // Dates must rise strictly, so two rows can't share a due date; a one-row
                        // loan has no pair to compare.
                        for (int i = 1; i < g.rows.size(); ++i)
                            EXPECT_LT(g.rows[i - 1].DueDate, g.rows[i].DueDate) << label;
                    }
}
