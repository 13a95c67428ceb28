/*
 * Checks the credit limit, payment ceiling, loan date and holiday rules against a small set of
 * customers and loans. ChecksDb seeds the same rows before each test, and the expected amounts are
 * worked out from them, so changing a seeded figure means recalculating the tests. Prompts go to a
 * ScriptedResponder, which also supplies the answers to questions. Several tests drop a table at
 * their end to force a database error, so statements that need that table must come earlier.
 */
#include "core/checks.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/creditgauge.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/values.h"
#include <QLabel>
#include <QProgressBar>

namespace {
}

class ChecksDb : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function. Without this
        // line the inserts below would still run, with no usable database behind them.
        if (IsSkipped() || HasFatalFailure()) return;
        // C1: limit 10,000.00. L1 (balance left) capital 3,000 of which 1,000 repaid;
        // L2 (settled) capital 2,000 all repaid; C2 has no limit type.
        Exec(QStringLiteral("INSERT INTO CustMast (CustID, CreditLimit, CreditLimitType) VALUES ('C1', 10000, 'Installment')"));
        Exec(QStringLiteral("INSERT INTO CustMast (CustID, CreditLimit, CreditLimitType) VALUES ('C2', 500, '')"));
        loan(QStringLiteral("L1"), QStringLiteral("C1"), QStringLiteral("2024-03-15"), 2000);
        loan(QStringLiteral("L2"), QStringLiteral("C1"), QStringLiteral("2023-01-10"), 0);
        // The figures after the row number are capital due, interest due, capital paid and
        // interest paid.
        sch(QStringLiteral("L1"), 1, 1500, 100, 1000, 100);
        sch(QStringLiteral("L1"), 2, 1500, 100, 0, 0);
        sch(QStringLiteral("L2"), 1, 2000, 200, 2000, 200);
    }
    // The date is written into the statement as a literal, while the other values are bound.
    void loan(const QString& id, const QString& cust, const QString& date, int bal)
    {
        Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID, TrxDate, LoanBal) VALUES (?, ?, ") + SqlDateOf(date)
                 + QStringLiteral(", ?)"),
             {id, cust, bal});
    }
    // Adds a time of day, so that the loan date tests show whether only the day counts.
    static QString SqlDateOf(const QString& iso) { return QStringLiteral("'") + iso + QStringLiteral(" 10:30:00'"); }
    // The customer is fixed as C1, so this helper suits only that customer's loans.
    void sch(const QString& loanId, int n, int cap, int intr, int capPaid, int intPaid)
    {
        Exec(QStringLiteral("INSERT INTO SchMast (SchID, LoanID, CustID, CapitalAmt, InterestAmt, CapitalPayment, InterestPayment) "
                            "VALUES (?, ?, 'C1', ?, ?, ?, ?)"),
             {n, loanId, cap, intr, capPaid, intPaid});
    }
};

// Installment works out as (1500 - 1000) + (1500 - 0) + (2000 - 2000) = 2,000. Full Settled counts
// the whole 1500 + 1500 of L1, repaid or not, and leaves out L2 because its balance is 0.
TEST_F(ChecksDb, UsedCapitalByLimitType)
{
    // Full Settled: capital of loans with a balance (L1 only).
    EXPECT_EQ(UsedCreditCapital(QStringLiteral("C1"), QStringLiteral("Full Settled")), M("3000"));
    // Installment: capital not yet repaid on every loan.
    EXPECT_EQ(UsedCreditCapital(QStringLiteral("C1"), QStringLiteral("Installment")), M("2000"));
    // Without L1 only L2 is left, and all its capital is repaid.
    EXPECT_EQ(UsedCreditCapital(QStringLiteral("C1"), QStringLiteral("Installment"), QStringLiteral("L1")), M("0"));
    EXPECT_EQ(UsedCreditCapital(QStringLiteral("NOBODY"), QStringLiteral("Installment")), M("0"));
}

TEST_F(ChecksDb, CheckCreditLimit)
{
    ScriptedResponder r;
    // A value that no case here produces, so that any write to it shows.
    Money remaining = M("-1");
    // The limit of 10,000 less 2,000 used leaves 8,000. Exactly that amount fits; one cent more is
    // refused and reports the 8,000.
    EXPECT_TRUE(CheckCreditLimit(QStringLiteral("C1"), QStringLiteral("NEW"), M("8000"), remaining));
    EXPECT_EQ(remaining, M("-1")); // untouched when it fits
    EXPECT_FALSE(CheckCreditLimit(QStringLiteral("C1"), QStringLiteral("NEW"), M("8000.01"), remaining));
    EXPECT_EQ(remaining, M("8000"));
    // The loan being edited is left out of the used capital.
    EXPECT_TRUE(CheckCreditLimit(QStringLiteral("C1"), QStringLiteral("L1"), M("10000"), remaining));
    // No limit type: always true.
    EXPECT_TRUE(CheckCreditLimit(QStringLiteral("C2"), QString(), M("999999"), remaining));
    // Being over the limit raises no prompt by itself; the caller learns it only from false and
    // the remaining amount.
    EXPECT_TRUE(r.prompts().isEmpty());
    // A database error: the message and false.
    Exec(QStringLiteral("DROP TABLE SchMast"));
    // False here means an error, not an exceeded limit; the prompt is what tells the two apart.
    EXPECT_FALSE(CheckCreditLimit(QStringLiteral("C1"), QString(), M("1"), remaining));
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("an error occur during checking credit limit\n")));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Check Credit Limit"));
    // The mask keeps only the icon part of the style, so other flags do not matter.
    EXPECT_EQ(r.prompts().last().style & 0x70, int(MsgCritical));
}

TEST_F(ChecksDb, CreditGaugeDrawsAvailableLimit)
{
    ScriptedResponder r;
    QLabel box;
    QProgressBar bar;
    struct Case { const char* limit; const char* type; int max; int value; const char* text; };
    // The bar shows the used part and the text the available part. With no limit or type the bar
    // is 1 of 1, since a QProgressBar whose range is 0 to 0 shows a busy indicator instead of a
    // full bar.
    const Case cases[] = {
        {"10000", "Installment", 1000000, 200000, "8,000.00"},  // 10,000 less 2,000 used (in cents)
        {"10000", "Full Settled", 1000000, 300000, "7,000.00"},
        {"1500", "Full Settled", 150000, 150000, "0.00"},        // used above the limit: capped
        {"0", "Installment", 1, 1, "0.00"},                       // no limit: full bar
        {"10000", "", 1, 1, "0.00"},                              // no type: full bar
    };
    for (const auto& c : cases) {
        // The same widgets serve all rows, so each call must set the range, value and text afresh.
        ASSERT_TRUE(ShowCreditLimitGauge(QStringLiteral("C1"), M(c.limit), QString::fromLatin1(c.type), &box, &bar));
        EXPECT_EQ(bar.maximum(), c.max) << c.limit << c.type;
        EXPECT_EQ(bar.value(), c.value) << c.limit << c.type;
        EXPECT_EQ(box.text(), QString::fromLatin1(c.text)) << c.limit << c.type;
    }
    ASSERT_TRUE(ShowCreditLimitGauge(QStringLiteral("C1"), M("10000"), QStringLiteral("Installment"), &box, &bar));
    EXPECT_EQ(bar.toolTip(), QStringLiteral("Available Limit 8,000.00"));
    EXPECT_TRUE(r.prompts().isEmpty());
    Exec(QStringLiteral("DROP TABLE SchMast"));
    EXPECT_FALSE(ShowCreditLimitGauge(QStringLiteral("C1"), M("10000"), QStringLiteral("Installment"), &box, &bar));
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("an error occur during checking credit limit")));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Credit Limit"));
}

TEST_F(ChecksDb, PaymentCeiling)
{
    // L1 outstanding: (1500+100+1500+100) - (1000+100) = 2,100.00
    QString text = QStringLiteral("x");
    // Paying exactly what is outstanding is allowed, and a pass clears the text. On a refusal the
    // text holds the highest amount allowed.
    EXPECT_TRUE(CheckPaymentCeiling(QStringLiteral("L1"), M("2100"), M("0"), text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(CheckPaymentCeiling(QStringLiteral("L1"), M("2100.01"), M("0"), text));
    EXPECT_EQ(text, QStringLiteral("2,100.00"));
    // The stored amount of the payment being edited is allowed on top.
    EXPECT_TRUE(CheckPaymentCeiling(QStringLiteral("L1"), M("2600"), M("500"), text));
    // The ceiling is 2,100.00 + 500.50 = 2,600.50, so 3,000 is too much.
    EXPECT_FALSE(CheckPaymentCeiling(QStringLiteral("L1"), M("3000"), M("500.5"), text));
    EXPECT_EQ(text, QStringLiteral("2,600.50"));
    // A loan without rows: nothing outstanding.
    EXPECT_FALSE(CheckPaymentCeiling(QStringLiteral("NONE"), M("1"), M("0"), text));
    EXPECT_EQ(text, QStringLiteral("0.00"));
}

TEST_F(ChecksDb, OnOrAfterLoanDate)
{
    // The loan is stored with the time 10:30 and a QDate has none. Comparing with the time
    // included would put this date before the loan and refuse it.
    EXPECT_TRUE(IsOnOrAfterLoanDate(QDate(2024, 3, 15), QStringLiteral("L1")));  // the loan day itself
    EXPECT_TRUE(IsOnOrAfterLoanDate(QStringLiteral("16-03-2024"), QStringLiteral("L1")));
    EXPECT_FALSE(IsOnOrAfterLoanDate(QStringLiteral("14-03-2024"), QStringLiteral("L1")));
    EXPECT_FALSE(IsOnOrAfterLoanDate(QStringLiteral("not a date"), QStringLiteral("L1")));
    // With no loan there is no date to compare with, so even a much later day is refused.
    EXPECT_FALSE(IsOnOrAfterLoanDate(QDate(2030, 1, 1), QStringLiteral("NONE")));
}

// True means that the payment must stop. The first flag asks the user and the second only tells;
// when both are set, the question is asked.
TEST_F(ChecksDb, PaymentHoliday)
{
    Exec(QStringLiteral("INSERT INTO HolidayMast (HolidayDate, HolidayName) VALUES ('2024-08-31 00:00:00', 'Merdeka Day')"));
    ScriptedResponder r;
    // Off: never stops.
    Sys.CheckHoliday = false;
    // This day is a Sunday and would raise a question if the check were on.
    EXPECT_FALSE(CheckPaymentHoliday(QStringLiteral("01-09-2024"), true, true));
    Sys.CheckHoliday = true;
    EXPECT_TRUE(r.prompts().isEmpty());
    // Not a date, a working day: go on silently.
    EXPECT_FALSE(CheckPaymentHoliday(QStringLiteral("xx"), true, true));
    EXPECT_FALSE(CheckPaymentHoliday(QStringLiteral("02-09-2024"), true, true));
    EXPECT_TRUE(r.prompts().isEmpty());

    // Sunday 01-09-2024, asked: Yes goes on, No stops.
    r.answer(MsgResYes);
    // Sunday follows from the date itself; HolidayMast has no row for it.
    EXPECT_FALSE(CheckPaymentHoliday(QStringLiteral("01-09-2024"), true, false));
    EXPECT_EQ(r.lastText(), QStringLiteral("01-09-2024 is Sunday\rContinue make payment ?"));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Holiday Checking"));
    EXPECT_EQ(r.prompts().last().style, int(MsgYesNo | MsgExclamation));
    r.answer(MsgResNo);
    EXPECT_TRUE(CheckPaymentHoliday(QStringLiteral("01-09-2024"), true, false));
    // Told, not asked.
    EXPECT_TRUE(CheckPaymentHoliday(QStringLiteral("01-09-2024"), false, true));
    EXPECT_EQ(r.lastText(), QStringLiteral("No payment allow on Sunday"));
    EXPECT_EQ(r.prompts().last().style, int(MsgExclamation));

    // A holiday (Saturday 31-08-2024).
    r.answer(MsgResNo);
    // A Saturday is not stopped as a weekday. This one is found through its row in HolidayMast,
    // which also gives the name in the prompt.
    EXPECT_TRUE(CheckPaymentHoliday(QStringLiteral("31-08-2024"), true, true));
    EXPECT_EQ(r.lastText(), QStringLiteral("31-08-2024 is Merdeka Day\rContinue make payment ?"));
    r.answer(MsgResYes);
    EXPECT_FALSE(CheckPaymentHoliday(QStringLiteral("31-08-2024"), true, true));
    EXPECT_TRUE(CheckPaymentHoliday(QStringLiteral("31-08-2024"), false, true));
    EXPECT_EQ(r.lastText(), QStringLiteral("No payment allow on 31-08-2024\rMerdeka Day"));
    // Neither flag: stops silently.
    const auto n = r.prompts().size();
    // The count taken before shows that both kinds of day stop without a prompt.
    EXPECT_TRUE(CheckPaymentHoliday(QStringLiteral("31-08-2024"), false, false));
    EXPECT_TRUE(CheckPaymentHoliday(QStringLiteral("01-09-2024"), false, false));
    EXPECT_EQ(r.prompts().size(), n);
}
