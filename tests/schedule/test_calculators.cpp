// The loan screen's term calculators.
#include "schedule/calculators.h"
#include <gtest/gtest.h>

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }

// Gives LoanTerm and LoanTerm3 the same text, since both are required, and leaves LoanTypeID
// alone, which counts as monthly. The result fields start as "old", so a test can tell a field the
// calculator wrote from one it left as it was.
InstalmentFields personal(const char* amt, const char* rate, const char* term, const char* grace)
{
    InstalmentFields f;
    f.LoanAmt = S(amt);
    f.InsRate = S(rate);
    f.LoanTerm = f.LoanTerm3 = S(term);
    f.LoanTerm2 = S(grace);
    f.DragLoan = 0;
    f.FirstPayment = f.InstallmentAmt = f.LastPayment = f.LoanBal = f.PayOutAmt2 = S("old");
    return f;
}
} // namespace

TEST(CalcInstalments, WorkedExamples)
{
    // scheme goes into DragLoan: 0 spreads flat interest, 1 is Flexi. rounded is the number of
    // decimals the instalment keeps; what rounding drops ends up in the last payment.
    struct Case {
        const char *amt, *rate, *term, *grace;
        int scheme, rounded;
        const char *loanBal, *first, *inst, *last;
    };
    // Flat interest on 1000 at 12% a year is 10 a month, so 12 months give 1120. 1120 / 12 = 93.33
    // and the last payment is 1120 - 11 x 93.33 = 93.37; with whole units it is 1120 - 11 x 93 =
    // 97. Two months of grace add 2 x 10 to the balance, 1140, and leave the instalments as they
    // were.
    const Case cases[] = {
        {"1000", "12", "12", "0", 0, 2, "1,120.00", "93.33", "93.33", "93.37"},
        {"1000", "12", "12", "0", 0, 0, "1,120.00", "93", "93", "97"},
        {"1000", "12", "12", "2", 0, 2, "1,140.00", "93.33", "93.33", "93.37"},
        {"1,000.00", "12", "12", "0", 0, 2, "1,120.00", "93.33", "93.33", "93.37"},
        // One instalment: first and last are the whole amount with its interest.
        {"1000", "12", "1", "0", 0, 2, "1,010.00", "1010", "1010", "1010"},
        // Flexi: annuity instalment, last 0, balance the loan amount's text; first unchanged.
        {"10000", "12", "12", "0", 1, 2, "10000", "old", "888.49", "0"},
        {"10000", "12", "12", "3", 1, 2, "10000", "old", "888.49", "0"},
        // A rate of 0 repays the amount in equal parts.
        {"1200", "0", "12", "0", 1, 2, "1200", "old", "100", "0"},
    };
    for (const auto& c : cases) {
        InstalmentFields f = personal(c.amt, c.rate, c.term, c.grace);
        f.DragLoan = c.scheme;
        const CalcOutcome o = CalcInstalments(f, c.rounded);
        const std::string label = std::string(c.amt) + "/" + c.rate + "/" + c.term + "/" + c.grace + " scheme "
                                  + std::to_string(c.scheme) + " RI " + std::to_string(c.rounded);
        // Stops at the first refused case, because the result fields would still hold "old" and
        // every check after it would fail for the same reason.
        ASSERT_TRUE(o.done) << label << o.message.toStdString();
        // Results are compared as text, so the format counts too: a flat balance comes back
        // grouped with two decimals, while Flexi hands back the amount as it was typed.
        EXPECT_EQ(f.LoanBal, S(c.loanBal)) << label;
        EXPECT_EQ(f.FirstPayment, S(c.first)) << label;
        EXPECT_EQ(f.InstallmentAmt, S(c.inst)) << label;
        EXPECT_EQ(f.LastPayment, S(c.last)) << label;
        EXPECT_EQ(f.PayOutAmt2, S("0")) << label;
    }
}

// A Flexi Loan's level instalment takes the rate of one repayment period: a year's
// rate over 12 for MONTH, over 365 days times the days of any other interval.
TEST(CalcInstalments, FlexiRatePerRepaymentPeriod)
{
    struct Case { const char *word, *term, *inst; };
    // For WEEK the period's rate is 0.12 / 365 x 7 = 0.0023014, and 10000 x 0.0023014 / (1 -
    // 1.0023014^-52) = 204.26. The step can also be a number of days in the word itself, as in
    // 14DAYS, and upper or lower case makes no difference.
    const Case cases[] = {
        {"MONTH", "12", "888.49"},
        {"", "12", "888.49"},        // no interval chosen yet: monthly
        {"Month", "12", "888.49"},
        {"WEEK", "52", "204.26"},
        {"week", "52", "204.26"},
        {"DAILY", "30", "335.03"},
        {"14DAYS", "26", "408.97"},
    };
    for (const auto& c : cases) {
        InstalmentFields f = personal("10000", "12", c.term, "0");
        f.DragLoan = 1;
        f.LoanTypeID = S(c.word);
        ASSERT_TRUE(CalcInstalments(f, 2).done) << c.word;
        EXPECT_EQ(f.InstallmentAmt, S(c.inst)) << c.word;
        EXPECT_EQ(f.LastPayment, S("0")) << c.word;
    }
}

// With no scheme chosen the call still counts as done: PayOutAmt2 goes back to 0 and the
// instalment and balance keep their text.
TEST(CalcInstalments, NoSchemeOnlyResetsPayOut)
{
    InstalmentFields f = personal("1000", "12", "12", "0");
    f.DragLoan = -1;
    EXPECT_TRUE(CalcInstalments(f, 2).done);
    EXPECT_EQ(f.PayOutAmt2, S("0"));
    EXPECT_EQ(f.InstallmentAmt, S("old"));
    EXPECT_EQ(f.LoanBal, S("old"));
}

TEST(CalcInstalments, MissingOrUnreadableInputsChangeNothing)
{
    // The pointer to member lets one table spoil a different field in each row while the other
    // inputs stay valid, so the message can come from that field alone.
    struct Case { QString InstalmentFields::*field; const char* text; const char* message; };
    const Case cases[] = {
        {&InstalmentFields::LoanAmt, "", "Loan Amount is required"},
        {&InstalmentFields::InsRate, "", "Interest Rate is required"},
        {&InstalmentFields::LoanTerm, "", "Loan Term is required"},
        {&InstalmentFields::LoanTerm3, "", "Loan Term is required"},
        {&InstalmentFields::LoanTerm2, "", "Interest Term is required"},
        {&InstalmentFields::LoanAmt, "abc", "Invalid Loan Amt"},
        {&InstalmentFields::InsRate, "x", "Invalid Interest Amount"},
        {&InstalmentFields::LoanTerm, "0", "Loan Term cannot in 0"},
        {&InstalmentFields::LoanTerm, "0.4", "Loan Term cannot in 0"},
        {&InstalmentFields::LoanTerm, "-12", "Invalid Loan Term Value"},
        {&InstalmentFields::LoanTerm, "1 2", "Invalid Loan Term Value"},
        {&InstalmentFields::LoanTerm2, "two", "Invalid Interest Term Value"},
        {&InstalmentFields::InsRate, "1e1", "Invalid Interest Amount"},
        {&InstalmentFields::InsRate, "\u0663", "Invalid Interest Amount"},
        {&InstalmentFields::LoanTerm, "1e2", "Invalid Loan Term Value"},
        {&InstalmentFields::LoanTerm, "inf", "Invalid Loan Term Value"},
    };
    // Both schemes run the whole table, as the inputs must be checked the same way before either
    // formula is reached.
    for (int scheme : {0, 1})
        for (const auto& c : cases) {
            InstalmentFields f = personal("1000", "12", "12", "0");
            f.DragLoan = scheme;
            f.*c.field = S(c.text);
            // Copied after the field is spoiled, so the comparisons below show that a refused call
            // leaves even PayOutAmt2 alone, which a successful call resets.
            const InstalmentFields before = f;
            const CalcOutcome o = CalcInstalments(f, 2);
            EXPECT_FALSE(o.done) << c.text;
            EXPECT_EQ(o.message, S(c.message)) << c.text;
            EXPECT_EQ(f.FirstPayment, before.FirstPayment);
            EXPECT_EQ(f.InstallmentAmt, before.InstallmentAmt);
            EXPECT_EQ(f.LastPayment, before.LastPayment);
            EXPECT_EQ(f.LoanBal, before.LoanBal);
            EXPECT_EQ(f.PayOutAmt2, before.PayOutAmt2);
        }
    // Full-width digits read as the digits they are.
    {
        InstalmentFields wide = personal("1000", "\uFF11\uFF12", "\uFF11\uFF12", "0");
        InstalmentFields plain = personal("1000", "12", "12", "0");
        ASSERT_TRUE(CalcInstalments(wide, 2).done);
        ASSERT_TRUE(CalcInstalments(plain, 2).done);
        EXPECT_EQ(wide.InstallmentAmt, plain.InstallmentAmt);
    }
    // The first missing input is the one reported.
    InstalmentFields f = personal("", "", "", "");
    EXPECT_EQ(CalcInstalments(f, 2).message, S("Loan Amount is required"));
}

// The last payment is the balance less the instalment times one less than the term: 1120 - 11 x
// 93.33 = 93.37. A term of 1 takes the whole balance and the instalment drops out. Missing, zero
// or unreadable input returns false and leaves the target text alone.
TEST(CalcLastPayment, FromBalanceAndInstalment)
{
    struct Case { const char *bal, *inst, *term; bool done; const char* last; };
    const Case cases[] = {
        {"1,120.00", "93.33", "12", true, "93.37"},
        {"3000", "250", "12", true, "250.00"},
        {"12000", "1000", "1", true, "12,000.00"},
        {"", "93.33", "12", false, "old"},
        {"0", "93.33", "12", false, "old"},
        {"1,120.00", "93.33", "", false, "old"},
        {"1,120.00", "93.33", "0", false, "old"},
        {"abc", "93.33", "12", false, "old"},
    };
    for (const auto& c : cases) {
        QString last = S("old");
        EXPECT_EQ(CalcLastPayment(S(c.bal), S(c.inst), S(c.term), last), c.done) << c.bal << " " << c.term;
        EXPECT_EQ(last, S(c.last)) << c.bal << " " << c.term;
    }
}

// Works back from the instalments to the principal. S = first + (term - 2) x instalment + last =
// 93.33 + 10 x 93.33 + 93.37 = 1120, and S / 1.12 = 1000 for 12 months at 12%. x is a tenth of
// that principal; raising it to a whole number makes the loan a multiple of 10, as in 101 x 10 =
// 1010.
TEST(CalcLoanAmount, FromTheInstalments)
{
    struct Case {
        const char *first, *inst, *last, *word, *term, *rate;
        int type;
        bool done;
        const char *loanAmt, *rateAfter;
    };
    const Case cases[] = {
        {"93.33", "93.33", "93.37", "MONTH", "12", "12", 1, true, "1000", "12"},
        // Exact to the cent but not to the tenth of a cent: a little above 1000.
        {"93.33", "93.33", "93.38", "MONTH", "12", "12", 1, true, "1000.0089", "12"},
        // S 1125: x = 100.446... is raised to 101.
        {"98.33", "93.33", "93.37", "MONTH", "12", "12", 1, true, "1010", "12"},
        // 48 weeks are 12 months (S 1120).
        {"23.33", "23.33", "23.49", "WEEK", "48", "12", 1, true, "1000", "12"},
        // 360 days are 12 months, daily or in 30-day steps.
        {"3.11", "3.11", "3.51", "DAILY", "360", "12", 1, true, "1000", "12"},
        {"93.33", "93.33", "93.37", "30DAYS", "12", "12", 1, true, "1000", "12"},
        // No loan type: Unsecured is chosen and its rate 18 is used (x 94.91 -> 95).
        {"93.33", "93.33", "93.37", "MONTH", "12", "12", -1, true, "950", "18"},
        // Missing inputs: silently nothing.
        {"", "93.33", "93.37", "MONTH", "12", "12", 1, false, "old", "12"},
        {"93.33", "93.33", "93.37", "", "12", "12", 1, false, "old", "12"},
        {"93.33", "", "93.37", "MONTH", "12", "12", 1, false, "old", "12"},
    };
    for (const auto& c : cases) {
        LoanAmountFields f;
        f.FirstPayment = S(c.first);
        f.InstallmentAmt = S(c.inst);
        f.LastPayment = S(c.last);
        f.LoanTypeID = S(c.word);
        f.LoanTerm = S(c.term);
        f.InsRate = S(c.rate);
        f.LoanType = c.type;
        f.LoanAmt = S("old");
        const CalcOutcome o = CalcLoanAmount(f);
        const std::string label = std::string(c.first) + " " + c.last + " " + c.word + " " + c.term;
        EXPECT_EQ(o.done, c.done) << label << " " << o.message.toStdString();
        EXPECT_EQ(f.LoanAmt, S(c.loanAmt)) << label;
        EXPECT_EQ(f.InsRate, S(c.rateAfter)) << label;
        // A type of -1 must come back as the chosen type 1, in step with the rate of 18 written to
        // InsRate.
        if (c.done && c.type < 0) EXPECT_EQ(f.LoanType, 1);
        if (!c.done) EXPECT_TRUE(o.message.isEmpty()) << label;
    }
    // Unlike a missing input, which stops without a word, an unreadable one is named in a message;
    // the loan amount stays put either way.
    LoanAmountFields bad;
    bad.FirstPayment = S("93.33");
    bad.InstallmentAmt = S("93.33");
    bad.LastPayment = S("9x");
    bad.LoanTypeID = S("MONTH");
    bad.LoanTerm = S("12");
    bad.LoanType = 1;
    bad.LoanAmt = S("old");
    EXPECT_EQ(CalcLoanAmount(bad).message, S("Invalid Final Payment Amount"));
    EXPECT_EQ(bad.LoanAmt, S("old"));
}

// Each fee is its own percentage of the loan amount, rounded to cents: 1% of 1234.56 is 12.3456,
// so 12.35. A blank or unreadable rate leaves that fee's text and does not hold up the other fee;
// a blank amount leaves both.
TEST(CalcAutoFees, RatesOfTheLoanAmount)
{
    struct Case { const char *amt, *procRate, *stampRate, *proc, *stamp; };
    const Case cases[] = {
        {"10000", "1.5", "0.5", "150.00", "50.00"},
        {"10,000.00", "1.5", "", "150.00", "old"},
        {"10000", "abc", "0.5", "old", "50.00"},
        {"", "1.5", "0.5", "old", "old"},
        {"1234.56", "1", "0.125", "12.35", "1.54"},
    };
    for (const auto& c : cases) {
        QString proc = S("old"), stamp = S("old");
        CalcAutoFees(S(c.amt), S(c.procRate), S(c.stampRate), proc, stamp);
        EXPECT_EQ(proc, S(c.proc)) << c.amt << " " << c.procRate;
        EXPECT_EQ(stamp, S(c.stamp)) << c.amt << " " << c.stampRate;
    }
}

// Adds first, last and term - 2 regular instalments, then takes off what was paid: 1120 - 186.66 =
// 933.34. A blank paid amount counts as 0, and trailing zeros are dropped from the text.
TEST(CalcLoanBalance, InstalmentsLessPaid)
{
    EXPECT_EQ(CalcLoanBalance(S("93.33"), S("93.33"), S("12"), S("93.37"), S("0")), S("1120"));
    EXPECT_EQ(CalcLoanBalance(S("93.33"), S("93.33"), S("12"), S("93.37"), S("186.66")), S("933.34"));
    EXPECT_EQ(CalcLoanBalance(S("1,000.00"), S("1,000.00"), S("12"), S("1,000.50"), S("")), S("12000.5"));
    // A term of 1 is its one instalment, whatever the first and regular instalments hold.
    EXPECT_EQ(CalcLoanBalance(S("1010"), S("1010"), S("1"), S("1010"), S("0")), S("1010"));
    EXPECT_EQ(CalcLoanBalance(S("1010"), S("900"), S("1"), S("1010"), S("10")), S("1000"));
    EXPECT_EQ(CalcLoanBalance(S(""), S("888.49"), S("1"), S("1120"), S("0")), S("1120"));
    // Unreadable input gives an empty optional, which a caller must tell apart from a balance of
    // 0.
    EXPECT_FALSE(CalcLoanBalance(S("93.33"), S("abc"), S("12"), S("93.37"), S("0")).has_value());
}
