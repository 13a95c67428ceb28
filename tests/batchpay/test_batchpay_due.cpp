/*
 * Checks the charges proposed for overdue loans, the listing of due instalments and the posting of
 * a quick payment. The TEST cases call the calculations directly and need no database; the TEST_F
 * cases book real loans and read the stored rows back. Within a posting test the order matters,
 * since each payment builds on the balance and the schedule rows the one before it left. The
 * expected amounts come from the fixture's loan: 1,120.00 in all, 93.33 a month from 01-04-2024.
 */
#include "batchpay_fixture.h"
#include "batchpay/paymentdue.h"
#include "batchpay/quickpay.h"

namespace {
class PaymentDue : public BatchPayTest {
protected:
    void SetUp() override
    {
        BatchPayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The customer's first loan gets the ID HQ0001-001, and its payments count on from there
        // as HQ0001-001-001 and so on.
        a_ = bookLoan("HQ0001");
    }
    QString a_;
};
}

TEST(PaymentDueCharges, PeriodsLateChargeAndInterest)
{
    // One call of ProposeDueCharges and its result: type to amt are the inputs, days to late the
    // expected outcome. Dates are fixed in the table, so the server's clock plays no part.
    struct Case {
        const char* type;
        QDate today, due;
        const char* lcpd;
        int offer;
        const char* bal;
        int drag;
        double rate;
        const char* amt;
        int days, periods;
        const char* interest;
        const char* late;
    };
    const QDate t(2024, 3, 15);
    // Interest is base x rate x periods, where drag 1 takes the balance and drag 2 the loan
    // amount: 1,000 x 18% x 3 = 540.00. The late charge counts the days beyond the grace days: (65
    // - 7) x 2.00 = 116.00. Periods are the whole periods gone by plus the running one, so 13 days
    // of a WEEK loan give 2 and 14 give 3. For MONTH the rows fit 31-day steps: 65 days give 3, 61
    // give 2. Before the due date MONTH still counts one period, WEEK none.
    const Case cases[] = {
        {"MONTH", t, {2024, 1, 10}, "2.00", 7, "1000", 1, 18, "5000", 65, 3, "540.00", "116.00"},
        {"MONTH", {2024, 3, 31}, {2024, 1, 30}, "0", 0, "1000", 1, 18, "5000", 61, 2, "360.00", "0.00"},
        {"MONTH", t, {2024, 3, 20}, "2.00", 0, "1000", 1, 10, "5000", -5, 1, "100.00", "0.00"},
        {"WEEK", t, t.addDays(-13), "0", 0, "1000", 1, 10, "0", 13, 2, "200.00", "0.00"},
        {"WEEK", t, t.addDays(-14), "0", 0, "1000", 1, 10, "0", 14, 3, "300.00", "0.00"},
        {"WEEK", t, t.addDays(3), "0", 0, "1000", 1, 10, "0", -3, 0, "0.00", "0.00"},
        {"DAILY", t, t.addDays(-5), "1.50", 2, "1000", 1, 1, "0", 5, 6, "60.00", "4.50"},
        {"14DAYS", t, t.addDays(-14), "0", 0, "1000", 1, 1, "0", 14, 2, "20.00", "0.00"},
        // The rate and the amounts are taken as stored, never as whole numbers.
        {"MONTH", t, {2024, 3, 1}, "0", 0, "1000.50", 1, 12.75, "0", 14, 1, "127.56", "0.00"},
        {"MONTH", t, {2024, 3, 1}, "0", 0, "1", 2, 18, "5000.40", 14, 1, "900.07", "0.00"},
        // A Personal Loan gets no interest; a loan paid off nothing; grace days cover the delay.
        {"MONTH", t, {2024, 1, 10}, "2.00", 7, "1000", 0, 18, "0", 65, 3, "0.00", "116.00"},
        {"MONTH", t, {2024, 1, 10}, "2.00", 7, "0", 1, 18, "0", 65, 3, "0.00", "0.00"},
        {"MONTH", t, {2024, 1, 10}, "2.00", 65, "1000", 0, 18, "0", 65, 3, "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        const auto r = ProposeDueCharges(c.type, c.today, c.due, *Money::parse(c.lcpd), c.offer, *Money::parse(c.bal), c.drag,
                                         c.rate, *Money::parse(c.amt));
        ASSERT_TRUE(r.has_value()) << c.type;
        // Several rows share a type, so the due date is added to tell them apart in a failure
        // message.
        const std::string at = std::string(c.type) + " " + c.due.toString("dd-MM-yyyy").toStdString();
        EXPECT_EQ(r->days, c.days) << at;
        EXPECT_EQ(r->periods, c.periods) << at;
        EXPECT_EQ(r->interest.toDisplay(), c.interest) << at;
        EXPECT_EQ(r->lateCharge.toDisplay(), c.late) << at;
    }
    // A period of zero days cannot be counted and FORTNIGHT is no known type; both must give no
    // proposal at all instead of a zero charge.
    EXPECT_FALSE(ProposeDueCharges("0DAYS", t, t, Money(), 0, Money(), 0, 0, Money()).has_value());
    EXPECT_FALSE(ProposeDueCharges("FORTNIGHT", t, t, Money(), 0, Money(), 0, 0, Money()).has_value());
}

TEST(PaymentDueCharges, RepaymentAndBankInReturn)
{
    QString rep, ret;
    // The three parts add up to 360.00, and 1,000.00 banked in leaves 640.00 to return.
    QuickPayRepayment("300.00", "50.00", "10.00", "1,000.00", rep, ret);
    EXPECT_EQ(rep, "360.00");
    EXPECT_EQ(ret, "640.00");
    // Without a banked-in amount both results are zero, even though the parts still add up to
    // 360.00. The same variables are passed again, so this also shows that the old results are
    // overwritten.
    QuickPayRepayment("300.00", "50.00", "10.00", "", rep, ret);
    EXPECT_EQ(rep, "0.00");
    EXPECT_EQ(ret, "0.00");
}

TEST_F(PaymentDue, TheListingTakesTheCompanysUnpaidRowsInTheRange)
{
    const QString b = bookLoan("HQ0002");
    bookLoan("BR0001", "BR");
    // bookLoan gives every customer the same name; a different one makes the order of the rows
    // checkable.
    Exec("UPDATE CustMast SET CustName = 'ALI' WHERE CustID = 'HQ0002'");
    Exec("UPDATE LoanMast SET Memo5 = 120, Bank = 'MBB' WHERE LoanID = ?", {b});
    // By 31 May each HQ loan has two rows due, 1 April and 1 May. Paying row 1 of the first loan
    // in full drops it from the listing, while 3.33 on row 2 leaves it listed with 93.33 - 3.33 =
    // 90.00.
    Exec("UPDATE SchMast SET Payment = PayableAmt WHERE LoanID = ? AND SchID = 1", {a_});
    Exec("UPDATE SchMast SET Payment = 3.33 WHERE LoanID = ? AND SchID = 2", {a_});
    PaymentDueFilter f;
    f.dateTo = QDate(2024, 5, 31);
    f.compCode = "HQ";
    auto rows = ListPaymentDueRows(f);
    // Two rows of HQ0002 and one of HQ0001; the BR loan falls to the company filter.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].custName, "ALI");
    // The payment shown is the loan's Memo5 of 120, not the schedule's 93.33.
    EXPECT_EQ(rows[0].payment, m("120"));
    const auto mine = std::find_if(rows.begin(), rows.end(), [&](const PaymentDueRow& r) { return r.loanId == a_; });
    ASSERT_NE(mine, rows.end());
    EXPECT_EQ(mine->schId, 2);
    EXPECT_EQ(mine->balance, m("90"));
    EXPECT_EQ(mine->insRate, 12.0);
    f.bank = "MBB";
    // The first loan keeps the bank CASH from the fixture, so only the two rows of HQ0002 are
    // left.
    EXPECT_EQ(ListPaymentDueRows(f).size(), 2);
    f.bank.clear();
    // dateTo still stands, so the range is now May alone: one row from each loan, both due on its
    // first day, which is included.
    f.dateFrom = QDate(2024, 5, 1);
    f.sorting = "Due Date";
    rows = ListPaymentDueRows(f);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].dueDate, QDate(2024, 5, 1));
}

// The posting goes on the loan's oldest unpaid row as it is at each posting (the last row
// when none is unpaid), and keeps the loan's balance, the late charge and the interest in
// PayableAmt, IntChargeAmt and DragInt.
TEST_F(PaymentDue, AQuickPaymentGoesOnTheOldestUnpaidRow)
{
    // Read before posting, because PayableAmt must hold the balance as it was before the payment's
    // own 50.00 came off.
    const Money before = money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {a_});
    const QuickPayOutcome o = PostQuickPayment({a_, "50.00", "5.00", "10.00", "", "MBB", "Loan Summary"});
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_EQ(o.payId, a_ + "-001");
    const Recordset rs = OpenQuery("SELECT * FROM PaymentMast WHERE PayID = ?", {o.payId});
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.integer(0, "SchID"), 1);
    EXPECT_EQ(rs.date(0, "LastDueDate"), QDate(2024, 4, 1));
    // The payment is dated by the fixed server clock, while LastDueDate above is the due date of
    // the row it went on.
    EXPECT_EQ(rs.date(0, "PayDate"), QDate(2024, 6, 20));
    EXPECT_EQ(rs.money(0, "PayableAmt"), before);
    EXPECT_EQ(rs.money(0, "IntChargeAmt"), m("10"));
    EXPECT_EQ(rs.money(0, "DragInt"), m("5"));
    EXPECT_EQ(rs.money(0, "PayAmt"), m("50"));
    EXPECT_EQ(rs.money(0, "InstalAmt"), m("50"));
    EXPECT_EQ(rs.money(0, "IntAmt"), m("10"));
    EXPECT_EQ(rs.money(0, "CollectorAmt"), m("5"));
    EXPECT_EQ(rs.text(0, "Bank"), "MBB");
    EXPECT_EQ(rs.text(0, "CollectInfoID"), "CASH");
    // Only the 50.00 counts against the loan; the 5.00 and 10.00 must not lower the balance or
    // fill the schedule.
    EXPECT_EQ(rs.text(0, "ReceiptNo"), "R0001");
    // The instalment reaches the schedule and the loan's balance like any payment.
    EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {a_}), before - m("50"));
    EXPECT_EQ(money("SELECT SUM(Payment) FROM SchMast WHERE LoanID = ?", {a_}), m("50"));

    // Row 1 is still owed in part: the next posting goes on it too, and fills it.
    const QuickPayOutcome second = PostQuickPayment({a_, "43.33", "", "", "", "", "Loan Summary"});
    ASSERT_TRUE(second.ok) << second.message.toStdString();
    EXPECT_EQ(second.payId, a_ + "-002");
    EXPECT_EQ(value("SELECT SchID FROM PaymentMast WHERE PayID = ?", {second.payId}), "1");
    EXPECT_EQ(money("SELECT PayableAmt FROM PaymentMast WHERE PayID = ?", {second.payId}), before - m("50"));
    // A late charge alone is enough for a posting. It takes row 2 and its due date but pays
    // nothing off that row.
    const QuickPayOutcome third = PostQuickPayment({a_, "", "", "1.00", "", "", "Loan Summary"});
    ASSERT_TRUE(third.ok) << third.message.toStdString();
    EXPECT_EQ(value("SELECT SchID FROM PaymentMast WHERE PayID = ?", {third.payId}), "2");
    EXPECT_EQ(OpenQuery("SELECT LastDueDate FROM PaymentMast WHERE PayID = ?", {third.payId}).date(0, "LastDueDate"),
              QDate(2024, 5, 1));

    // Nothing owed: the loan's last row.
    Exec("UPDATE SchMast SET Payment = PayableAmt WHERE LoanID = ?", {a_});
    const QuickPayOutcome last = PostQuickPayment({a_, "", "", "1.00", "", "", "Loan Summary"});
    ASSERT_TRUE(last.ok) << last.message.toStdString();
    EXPECT_EQ(value("SELECT SchID FROM PaymentMast WHERE PayID = ?", {last.payId}),
              value("SELECT MAX(SchID) FROM SchMast WHERE LoanID = ?", {a_}));

    const QuickPayOutcome missing = PostQuickPayment({"NOSUCH-001", "10.00", "", "", "", "", "Loan Summary"});
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message, "Loan record not found");
    // The four successful postings; the one for the unknown loan has added nothing.
    EXPECT_EQ(count("PaymentMast"), 4);
}

TEST_F(PaymentDue, AFailedQuickPaymentStoresNothing)
{
    failPaymentsOf(a_);
    // The payment number comes from this counter. It is read before the posting to show that the
    // failure also gives the number back, leaving no gap for the next payment.
    const QString counter = value("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {a_});
    const QuickPayOutcome o = PostQuickPayment({a_, "93.33", "", "", "", "", "Loan Summary"});
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.message.contains("injected failure")) << o.message.toStdString();
    EXPECT_EQ(count("PaymentMast"), 0);
    EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {a_}), counter);
}

// The proposed interest of a Flexi Loan is paid as interest and the late charge as late
// charge: only the Payment reaches the schedule and the principal.
TEST_F(PaymentDue, AQuickPaymentOnAFlexiLoanLeavesThePrincipalToThePayment)
{
    const QString flexi = bookLoan("HQ0009", "HQ", true);
    ASSERT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {flexi}), m("1000"));
    const Money capital1 = money("SELECT CapitalAmt FROM SchMast WHERE LoanID = ? AND SchID = 1", {flexi});
    const Money payable1 = money("SELECT PayableAmt FROM SchMast WHERE LoanID = ? AND SchID = 1", {flexi});
    // If the first row held no principal, the last step would expect an unchanged balance and
    // prove nothing.
    ASSERT_GT(capital1, Money());
    struct Step {
        const char* payment;
        const char* interest;
        const char* late;
        Money loanBal;   // after the posting
        Money paidRows;  // SUM(SchMast.Payment) after the posting
    };
    // The steps run on the same loan, so the expected values build up. Two postings without a
    // payment leave the balance at 1,000.00 and the schedule unpaid. The third fills row 1, and
    // the balance falls by that row's principal part only, not by the whole 100.00.
    const Step steps[] = {{"", "219.17", "", m("1000"), Money()},
                          {"", "219.17", "12.00", m("1000"), Money()},
                          {"100.00", "15.00", "4.50", m("1000") - capital1, payable1}};
    for (const Step& s : steps) {
        const QuickPayOutcome o = PostQuickPayment({flexi, s.payment, s.interest, s.late, "", "", "Loan Summary"});
        ASSERT_TRUE(o.ok) << o.message.toStdString();
        const Recordset rs = OpenQuery("SELECT PayAmt, InstalAmt, CollectorAmt, DragInt, IntAmt, IntChargeAmt FROM PaymentMast "
                                       "WHERE PayID = ?",
                                       {o.payId});
        ASSERT_EQ(rs.rowCount(), 1);
        // Payment and late charge may be empty and then count as zero; m needs a valid amount, so
        // every step must give an interest.
        const Money pay = Money::parse(s.payment).value_or(Money()), interest = m(s.interest),
                    late = Money::parse(s.late).value_or(Money());
        EXPECT_EQ(rs.money(0, "PayAmt"), pay) << s.payment;
        EXPECT_EQ(rs.money(0, "InstalAmt"), pay) << s.payment;
        EXPECT_EQ(rs.money(0, "CollectorAmt"), interest) << s.payment;
        EXPECT_EQ(rs.money(0, "DragInt"), interest) << s.payment;
        EXPECT_EQ(rs.money(0, "IntAmt"), late) << s.payment;
        EXPECT_EQ(rs.money(0, "IntChargeAmt"), late) << s.payment;
        EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {flexi}), s.loanBal) << s.payment;
        EXPECT_EQ(money("SELECT SUM(Payment) FROM SchMast WHERE LoanID = ?", {flexi}), s.paidRows) << s.payment;
    }
    // Had interest or late charge been counted as payment, the surplus over row 1 would have
    // spilled into row 2.
    EXPECT_EQ(money("SELECT Payment FROM SchMast WHERE LoanID = ? AND SchID = 2", {flexi}), Money());
}
