// The loan calculator's arithmetic and its scratch rows.
#include "core/db.h"
#include "servicing/calc/loancalc.h"
#include "support/testdb.h"
#include "support/values.h"
#include <gtest/gtest.h>

namespace {
// Display text is compared, so the thousands comma and the two decimals are checked along with the
// value.
std::string str(Money m) { return m.toDisplay().toStdString(); }

// The defaults are 10,000.00 at 12 % over 12 monthly periods from 31-01-2024. The argument g is
// the number of grace rows, which come on top of the n repayment rows.
LoanCalcTerms terms(CalcScheme s, const char* word = "MONTH", int n = 12, int g = 0, const char* amount = "10000",
                    double rate = 12, const char* first = "31-01-2024")
{
    LoanCalcTerms t;
    t.scheme = s;
    t.LoanAmt = M(amount);
    t.InsRate = rate;
    t.LoanTerm = n;
    t.LoanTerm2 = g;
    t.LoanTypeID = QString::fromLatin1(word);
    t.NextDueDate = D(first);
    return t;
}

struct RowCase {
    int schId;
    const char* due;
    const char* payable;
    const char* capital;
    const char* interest;
    const char* balance;
};
struct CalcCase {
    const char* name;
    LoanCalcTerms t;
    const char* instalment;
    const char* loanBal;
    // Null leaves the last payment unchecked for that case.
    const char* lastPayment;   // after the build
    int rows;
    std::vector<RowCase> checked;
};
} // namespace

TEST(LoanCalc, WorkedExamples)
{
    // HP interest is flat: 10,000 x 12 % = 1,200, so 11,200 / 12 = 933.33 and the last row takes
    // the rest, 11,200 - 11 x 933.33 = 933.37. The interest is spread by falling weights that add
    // up to 78: 1,200 x 12 / 78 = 184.62, then x 11 / 78 = 169.23. Term Loan interest follows the
    // balance and the days: 10,000 x 12 % x 31 / 365 = 101.92. Grace rows pay interest alone and
    // leave the balance unchanged. From the 30th, February gives the 28th but March returns to the
    // 30th.
    const CalcCase cases[] = {
        {"HP", terms(CalcScheme::HP), "933.33", "11,200.00", "933.37", 12,
         {{1, "31-01-2024", "933.33", "748.71", "184.62", "10,266.67"},
          {2, "29-02-2024", "933.33", "764.10", "169.23", "9,333.34"},
          {3, "31-03-2024", "933.33", "779.48", "153.85", "8,400.01"},
          {12, "31-12-2024", "933.37", "917.99", "15.38", "0.00"}}},
        {"HP with two grace rows", terms(CalcScheme::HP, "MONTH", 12, 2), "933.33", "11,200.00", "933.37", 14,
         {{1, "31-01-2024", "100.00", "0.00", "100.00", "11,200.00"},
          {2, "29-02-2024", "100.00", "0.00", "100.00", "11,200.00"},
          {3, "31-03-2024", "933.33", "748.71", "184.62", "10,266.67"},
          {14, "28-02-2025", "933.37", "917.99", "15.38", "0.00"}}},
        {"HP of one period", terms(CalcScheme::HP, "MONTH", 1), "10,100.00", "10,100.00", "10,100.00", 1,
         {{1, "31-01-2024", "10,100.00", "10,000.00", "100.00", "0.00"}}},
        {"Term Loan", terms(CalcScheme::TermLoan), "888.49", "10,000.00", "888.88", 12,
         {{1, "31-01-2024", "888.49", "786.57", "101.92", "9,213.43"},
          {2, "29-02-2024", "888.49", "800.65", "87.84", "8,412.78"},
          {12, "31-12-2024", "888.88", "879.91", "8.97", "0.00"}}},
        {"Term Loan with a grace row", terms(CalcScheme::TermLoan, "MONTH", 12, 1), "888.49", "10,000.00", nullptr, 13,
         {{1, "31-01-2024", "101.92", "0.00", "101.92", "10,000.00"},
          {2, "29-02-2024", "888.49", "793.15", "95.34", "9,206.85"}}},
        {"Term Loan without interest", terms(CalcScheme::TermLoan, "MONTH", 3, 0, "100", 0), "33.33", "100.00", "33.34", 3,
         {{1, "31-01-2024", "33.33", "33.33", "0.00", "66.67"}, {3, "31-03-2024", "33.34", "33.34", "0.00", "0.00"}}},
        {"Monthly rows from the 30th", terms(CalcScheme::HP, "MONTH", 3, 0, "300", 0, "30-01-2023"), "100.00", "300.00",
         "100.00", 3, {{2, "28-02-2023", "100.00", "100.00", "0.00", "100.00"}, {3, "30-03-2023", "100.00", "100.00", "0.00", "0.00"}}},
    };
    for (const CalcCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CheckLoanCalcTerms(c.t), QString());
        // The figures are not const: the instalment and balance are checked straight away, the
        // last payment only after the rows are built.
        LoanCalcFigures f = CalcLoanPayment(c.t);
        EXPECT_EQ(str(f.InstallmentAmt), c.instalment);
        EXPECT_EQ(str(f.LoanBal), c.loanBal);
        const QVector<LoanCalcRow> rows = BuildCalcRows(c.t, f);
        // A fatal check, because the loop below indexes rows by SchID - 1 and a short schedule
        // would be read past its end.
        ASSERT_EQ(rows.size(), c.rows);
        if (c.lastPayment) EXPECT_EQ(str(f.LastPayment), c.lastPayment);
        for (const RowCase& rc : c.checked) {
            const LoanCalcRow& r = rows[rc.schId - 1];
            SCOPED_TRACE(rc.schId);
            EXPECT_EQ(r.SchID, rc.schId);
            EXPECT_EQ(r.DueDate, D(rc.due));
            EXPECT_EQ(str(r.PayableAmt), rc.payable);
            EXPECT_EQ(str(r.CapitalAmt), rc.capital);
            EXPECT_EQ(str(r.InterestAmt), rc.interest);
            EXPECT_EQ(str(r.LoanBal), rc.balance);
        }
    }
}

// A weekly, daily or n-day period is charged interest for its own days, not a month's.
TEST(LoanCalc, ShortPeriodsChargeTheirOwnInterest)
{
    struct Case {
        const char* word;
        CalcScheme scheme;
        const char* firstInterest;   // first repayment row
        const char* secondDue;
    };
    // 10,000.00 at 12 % a year from 31-01-2024. HP: I = A x r/100/365 x days x n;
    // Term Loan: B x r/100/365 x the days since the previous due date (first row one period).
    const Case cases[] = {
        {"WEEK", CalcScheme::HP, "42.49", "07-02-2024"},      // I = 276.1644, / 78 x 12
        {"DAILY", CalcScheme::HP, "6.07", "01-02-2024"},       // I = 39.4521
        {"14DAYS", CalcScheme::HP, "84.97", "14-02-2024"},    // I = 552.3288
        {"WEEK", CalcScheme::TermLoan, "23.01", "07-02-2024"},
        {"DAILY", CalcScheme::TermLoan, "3.29", "01-02-2024"},
        {"14DAYS", CalcScheme::TermLoan, "46.03", "14-02-2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + (c.scheme == CalcScheme::HP ? " HP" : " Term Loan"));
        // Twelve periods without grace rows in every case, so row 0 is the first repayment and
        // carries the largest HP weight, 12 of 78.
        const LoanCalcTerms t = terms(c.scheme, c.word);
        LoanCalcFigures f = CalcLoanPayment(t);
        const QVector<LoanCalcRow> rows = BuildCalcRows(t, f);
        ASSERT_EQ(rows.size(), 12);
        EXPECT_EQ(str(rows[0].InterestAmt), c.firstInterest);
        EXPECT_EQ(rows[1].DueDate, D(c.secondDue));
        // The last row clears whatever rounding left over, so the balance ends at exactly zero for
        // both schemes.
        EXPECT_EQ(str(rows.last().LoanBal), "0.00");
        if (c.scheme == CalcScheme::TermLoan) {
            // The second row's interest is charged for the days since the first.
            const int days = int(rows[0].DueDate.daysTo(rows[1].DueDate));
            // Interest is taken on the balance left after the first row, not on the amount lent,
            // with a year of 365 days although 2024 is a leap year. Ties round to the even cent.
            EXPECT_EQ(rows[1].InterestAmt, Money::fromDouble(RoundHalfEven(days * (12 * (rows[0].LoanBal.toDouble() / 100)) / 365, 2)));
        }
    }
}

TEST(LoanCalc, TermsThatCannotBeCalculatedAreRefused)
{
    // Terms are built afresh before most changes, so a single field is wrong at a time. Where a
    // message is compared, its exact wording is part of the check.
    LoanCalcTerms t = terms(CalcScheme::HP);
    t.LoanTerm = 0;
    EXPECT_EQ(CheckLoanCalcTerms(t), "Loan Term cannot in 0");
    t = terms(CalcScheme::HP);
    t.LoanTerm2 = -1;
    EXPECT_FALSE(CheckLoanCalcTerms(t).isEmpty());
    t = terms(CalcScheme::HP);
    t.NextDueDate = QDate();
    EXPECT_EQ(CheckLoanCalcTerms(t), "Invalid Date format");
    // One day outside each end of the range. The other fields of t are still valid, so the date
    // alone causes the refusal.
    for (const QDate& outside : {QDate(1900, 12, 31), QDate(2101, 1, 1)}) {
        t.NextDueDate = outside;
        EXPECT_EQ(CheckLoanCalcTerms(t), "Invalid Date format") << outside.toString().toStdString();
    }
    t = terms(CalcScheme::HP);
    // The day count is missing: 14DAYS is calculated above, while DAYS alone gives no period
    // length.
    t.LoanTypeID = QStringLiteral("DAYS");
    EXPECT_FALSE(CheckLoanCalcTerms(t).isEmpty());
}

// A fixture of its own, so the pure arithmetic tests above need no database.
class LoanCalcDb : public DbTest {};

TEST_F(LoanCalcDb, ScratchRowsUnderTheKeyAreReplacedAndRemoved)
{
    // Each draw moves the number on, even though no rows have been written under the first key
    // yet.
    const QString key = DrawLoanCalcKey(QStringLiteral("HQ"));
    EXPECT_EQ(key, "HQ#LC-0001");
    EXPECT_EQ(DrawLoanCalcKey(QStringLiteral("HQ")), "HQ#LC-0002");
    // A schedule copy under an ordinary loan number, in the same table as the scratch rows. It
    // must outlast the clean-up at the end.
    Exec(QStringLiteral("INSERT INTO SchMast2 (SchID, LoanID, CustID, PayableAmt) VALUES (1, 'C0001-001', 'C0001', 5)"));
    LoanCalcTerms t = terms(CalcScheme::HP, "MONTH", 12, 2);
    LoanCalcFigures f = CalcLoanPayment(t);
    EXPECT_EQ(WriteCalcSchedule(key, QStringLiteral("HQ"), t, f).size(), 14);
    t = terms(CalcScheme::TermLoan, "MONTH", 3);
    f = CalcLoanPayment(t);
    // The same key is written again with fewer rows and another company. Three rows must remain,
    // not 14 + 3 = 17, so the old ones are deleted and not just overwritten by number.
    const QVector<LoanCalcRow> rows = WriteCalcSchedule(key, QStringLiteral("KL"), t, f);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM SchMast2 WHERE LoanID = ?"), {key}).toInt(), 3);
    // CustID holds the company code for scratch rows. HQ sorts before KL, so one row left from the
    // first write would show up as the minimum.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT MIN(CustID) FROM SchMast2 WHERE LoanID = ?"), {key}), "KL");
    EXPECT_EQ(rows[2].DueDate, D("31-03-2024"));
    EXPECT_EQ(rows[2].LoanBal, Money());

    // A second window's rows and a crashed one's: all go at start-up; a loan's copy stays.
    f = CalcLoanPayment(t);
    // The key is given by hand to stand for another window, with a different company code in front
    // of the same marker.
    WriteCalcSchedule(QStringLiteral("KL#LC-0001"), QStringLiteral("KL"), t, f);
    // Three rows under each of the two keys, so the clean-up is not limited to one company or to
    // the key drawn here.
    EXPECT_EQ(RemoveCalcScratchRows(), 6);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM SchMast2")).toInt(), 1);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT LoanID FROM SchMast2")), "C0001-001");
}
