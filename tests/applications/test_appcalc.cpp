// The application's instalment calculator: worked values, the Flexi walk, the bullet
// term's last payment and the refused terms.
#include "applications/appcalc.h"
#include "schedule/calculators.h"
#include <gtest/gtest.h>

namespace {
// Checks CalculateInstallment, FlexiWalk and ComputeTotalLoanAmount against known figures, mostly
// for a loan of 10,000.00 at 12 % over 12 periods. Tests of the calculator take fresh terms from
// worked() and change the field they are about. The calculator writes InstallmentAmt, LastPayment
// and LoanBal back into the same terms and reports through done and message. Scheme 0 charges flat
// interest on the whole loan; scheme 1 is the Flexi loan, whose instalment is also handed to
// FlexiWalk to follow the balance period by period.
ApplicationTerms worked(int scheme, const char* bullet, const char* word = "MONTH")
{
    ApplicationTerms t;
    t.LoanAmt = "10,000.00";
    t.InsRate = "12";
    t.LoanTerm = "12";
    t.LoanTerm3 = QString::fromLatin1(bullet);
    t.NextDueDate = "15-01-2024";
    t.LoanTypeID = QString::fromLatin1(word);
    t.DragLoan = scheme;
    return t;
}
// Dereferences the parse result without testing it, so s has to be an amount text that parses;
// grouped ("10,000.00") and plain ("888.49") forms both do.
Money m(const QString& s) { return *ParseAmountText(s); }
}

struct WorkedCase {
    int scheme;
    const char* bullet;
    const char* inst;
    const char* last;
    const char* bal;
};

TEST(ApplicationCalculator, WorkedValues)
{
    // First row: 10,000.00 plus 1,200.00 flat interest is 11,200.00, and a twelfth of that is
    // 933.33. Eleven such payments make 10,266.63, so the last one takes the remaining 933.37. The
    // Flexi row's balance is the loan amount itself, without interest.
    const WorkedCase cases[] = {
        {0, "0", "933.33", "933.37", "11,200.00"},
        // Bullet: twelve interest instalments of 100.00; the last one also repays the
        // principal (the printed 833.33 is the principal / 12, see the sum test below).
        {0, "12", "100.00", "10,100.00", "11,200.00"},
        {1, "12", "888.49", "888.88", "10,000.00"},
    };
    for (const WorkedCase& c : cases) {
        ApplicationTerms t = worked(c.scheme, c.bullet);
        const AppCalcOutcome out = CalculateInstallment(t);
        ASSERT_TRUE(out.done) << out.message.toStdString();
        EXPECT_EQ(t.InstallmentAmt, c.inst) << c.scheme << "/" << c.bullet;
        EXPECT_EQ(t.LastPayment, c.last) << c.scheme << "/" << c.bullet;
        EXPECT_EQ(t.LoanBal, c.bal) << c.scheme << "/" << c.bullet;
    }
}

TEST(ApplicationCalculator, PersonalPaymentsAddUpToTheBalance)
{
    for (const char* bullet : {"0", "12", "6", "1"}) {
        ApplicationTerms t = worked(0, bullet);
        ASSERT_TRUE(CalculateInstallment(t).done);
        // Holds because the last payment carries the rounding rest. Bullet terms shorter than the
        // loan (6 and 1) have to add up as well, not just the two ends 0 and 12.
        const Money sum = m(t.InstallmentAmt) * 11 + m(t.LastPayment);
        EXPECT_EQ(sum, m(t.LoanBal)) << "bullet " << bullet;
    }
    // The printed bullet value (principal / term) leaves the payments 9,266.67 short.
    const Money printed = m("100.00") * 11 + m("833.33");
    EXPECT_EQ((m("11,200.00") - printed).toDisplay(), "9,266.67");
}

TEST(ApplicationCalculator, FlexiWalkPeriods)
{
    // Each period adds interest for its days to the balance and takes off the payment: 10,000.00 x
    // 12 % / 365 x 31 is 101.92, and 10,000.00 + 101.92 - 888.49 leaves the 9,213.43 of period 2.
    // February 2024 counts 29 days.
    const auto walk = FlexiWalk(m("10000"), 12, 12, m("888.49"), "MONTH", QDate(2024, 1, 15));
    ASSERT_EQ(walk.size(), 12);
    struct Row { int k; int days; const char* before; const char* interest; };
    const Row rows[] = {{1, 31, "10,000.00", "101.92"}, {2, 29, "9,213.43", "87.84"}, {3, 31, "8,412.78", "85.74"}};
    for (const Row& r : rows) {
        EXPECT_EQ(walk[r.k - 1].days, r.days) << r.k;
        EXPECT_EQ(walk[r.k - 1].balance.toDisplay(), r.before) << r.k;
        EXPECT_EQ(walk[r.k - 1].interest.toDisplay(), r.interest) << r.k;
    }
    // The last payment clears the loan: the balance of 879.91 plus 8.97 interest gives 888.88,
    // which is 0.39 above the level instalment of 888.49.
    EXPECT_EQ(walk[11].balance.toDisplay(), "879.91");
    EXPECT_EQ(walk[11].interest.toDisplay(), "8.97");
    EXPECT_EQ(walk[11].payment.toDisplay(), "888.88");
    EXPECT_EQ((walk[11].payment - walk[10].payment).toDisplay(), "0.39");
}

TEST(ApplicationCalculator, FlexiMonthEndStaysOnTheMonthEnd)
{
    // February cuts the due day from 31 to 29, and the cut day carries on: the third date is 29
    // March, not 31 March. Stepping from the first date instead of the previous one would fail
    // here.
    const auto walk = FlexiWalk(m("1000"), 12, 4, m("250"), "MONTH", QDate(2024, 1, 31));
    ASSERT_EQ(walk.size(), 4);
    EXPECT_EQ(walk[1].due, QDate(2024, 2, 29));
    EXPECT_EQ(walk[2].due, QDate(2024, 3, 29));
    EXPECT_EQ(walk[2].days, 31);
}

TEST(ApplicationCalculator, FlexiOtherIntervalsUseTheirPeriodsDaysAndRate)
{
    struct Case { const char* word; int days; };
    for (const Case& c : {Case{"WEEK", 7}, Case{"DAILY", 1}, Case{"14 DAYS", 14}}) {
        ApplicationTerms t = worked(1, "12", c.word);
        ASSERT_TRUE(CalculateInstallment(t).done) << c.word;
        // The expected instalment is the annuity formula at the rate of one period. A week has i =
        // 0.12 / 365 x 7, about 0.0023, and its first interest is 23.01 on 10,000.00, where 31
        // days would charge 101.92.
        const double i = 0.12 / 365.0 * c.days;
        const double pmt = 10000.0 * i / (1.0 - std::pow(1.0 + i, -12.0));
        EXPECT_EQ(t.InstallmentAmt, PlainAmountText(Money::fromDouble(RoundHalfEven(pmt, 2)))) << c.word;
        const auto walk = FlexiWalk(m("10000"), 12, 12, m(t.InstallmentAmt), c.word, QDate(2024, 3, 1));
        for (const FlexiPeriod& p : walk) EXPECT_EQ(p.days, c.days) << c.word;
        // A month's days would charge 31 days on the first period due in March.
        EXPECT_EQ(walk[0].interest.toDisplay(), Money::fromDouble(RoundHalfEven(10000 * 0.12 / 365 * c.days, 2)).toDisplay());
        // Level payments at the period's own rate end close to the instalment.
        EXPECT_LT((m(t.LastPayment) - m(t.InstallmentAmt)).abs(), m("1.00")) << c.word;
    }
}

TEST(ApplicationCalculator, FlexiOutputsArePlainNumbers)
{
    ApplicationTerms t = worked(1, "12");
    t.LoanAmt = "123,450";
    ASSERT_TRUE(CalculateInstallment(t).done);
    EXPECT_FALSE(t.InstallmentAmt.contains(',')) << t.InstallmentAmt.toStdString();
    // The balance is the loan amount's text as it was entered, so it keeps its comma and gains no
    // decimals; the instalment beside it is written without grouping.
    EXPECT_EQ(t.LoanBal, "123,450");
}

TEST(ApplicationCalculator, RequiredInputsAndRefusals)
{
    struct Case { const char* field; const char* value; const char* message; };
    const Case cases[] = {
        {"LoanAmt", "", "Loan Amount is required"},
        {"InsRate", "", "Interest Rate is required"},
        {"LoanTerm", "", "Loan Term is required"},
        {"LoanTerm3", "", "Bullet Term is required"},
        {"NextDueDate", "", "Expected Installment Date is required"},
        {"LoanAmt", "-10,000.00", "Invalid Loan Amt"},
        {"InsRate", "-12", "Invalid Interest Amount"},
        {"LoanTerm3", "13", "Bullet Term cannot more than Loan Term"},
        {"LoanTerm", "0", "Loan Term cannot in 0"},
        {"LoanAmt", "abc", "Invalid Loan Amt"},
        {"NextDueDate", "31-02-2024", "Invalid Date format"},
        {"LoanTypeID", "FORTNIGHT", "Invalid repayment interval \"FORTNIGHT\""},
    };
    for (int scheme : {0, 1})
        for (const Case& c : cases) {
            ApplicationTerms t = worked(scheme, "12");
            // Marker texts in the three outputs show that a refused calculation leaves the
            // previous results untouched.
            t.InstallmentAmt = t.LastPayment = t.LoanBal = "kept";
            const QString f = QString::fromLatin1(c.field), v = QString::fromLatin1(c.value);
            if (f == "LoanAmt") t.LoanAmt = v;
            else if (f == "InsRate") t.InsRate = v;
            else if (f == "LoanTerm") t.LoanTerm = v;
            else if (f == "LoanTerm3") t.LoanTerm3 = v;
            else if (f == "NextDueDate") t.NextDueDate = v;
            else t.LoanTypeID = v;
            // The bullet term stays at 12 unless the case changes it. A loan term of 0 is
            // therefore also below the bullet term, and its own message has to come first.
            const AppCalcOutcome out = CalculateInstallment(t);
            EXPECT_FALSE(out.done) << c.field << "=" << c.value;
            EXPECT_EQ(out.message, QString::fromUtf8(c.message)) << c.field << "=" << c.value;
            EXPECT_EQ(t.InstallmentAmt + t.LastPayment + t.LoanBal, "keptkeptkept");
        }
    // With no scheme chosen (-1) nothing is calculated and no message is given, so a caller can't
    // take an empty message for success and has to look at done.
    ApplicationTerms t = worked(-1, "12");
    const AppCalcOutcome none = CalculateInstallment(t);
    EXPECT_FALSE(none.done);
    EXPECT_TRUE(none.message.isEmpty());
    // A bullet term of 0 is refused for a Flexi loan, while scheme 0 accepts it as a plain flat
    // loan.
    ApplicationTerms flexiFlat = worked(1, "0");
    EXPECT_EQ(CalculateInstallment(flexiFlat).message, "Bullet Term cannot in 0");
}

TEST(ApplicationCalculator, TotalLoanAmount)
{
    QString total = "5.00";
    EXPECT_TRUE(ComputeTotalLoanAmount("10,000", "1500", total));
    EXPECT_EQ(total, "11,500.00");
    total = "5.00";
    // An empty or unreadable premium is not taken as 0: the call returns false and the total keeps
    // its earlier text.
    EXPECT_FALSE(ComputeTotalLoanAmount("10,000", "", total));
    EXPECT_FALSE(ComputeTotalLoanAmount("10,000", "x", total));
    EXPECT_EQ(total, "5.00");
}
