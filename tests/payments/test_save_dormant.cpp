// The payment screen's operations that nothing invokes: void-and-repost with the totals it
// adds, the cash-book entry of a payment, the company's cash balances and the payment counter.
#include "screenfixture.h"
#include "core/logs.h"
#include "payments/savecmd/dormant.h"
#include <QFile>

namespace {
QString q(const char* sql, const QVariantList& binds = {}) { return QueryValue(QString::fromLatin1(sql), binds); }
// Text that Money::fromText cannot turn into an amount becomes Money(), so a failed read shows up
// as a mismatch wherever a non-zero amount is expected.
Money money(const char* sql, const QVariantList& binds = {})
{
    return Money::fromText(QueryValue(QString::fromLatin1(sql), binds)).value_or(Money());
}

// The boxes of a cash payment shown on the screen.
PaymentFieldTexts shown(const char* payId, const char* loanId)
{
    // PayAmt 100, IntAmt 10 and SalesmanComm 5 are the steps by which the totals are expected to
    // move. CustName and Memo1 carry an apostrophe so that a quoting mistake in the SQL shows, and
    // UserID differs from the signed-in ADM1 so a test can tell which of the two was stored.
    return {{"PayID", payId}, {"LoanID", loanId}, {"CustID", "HQ0001"}, {"CustName", "O'BRIEN"}, {"SchID", "1"},
            {"PayDate", "10-06-2024"}, {"LastDueDate", "01-06-2024"}, {"NextDueDate", "01-07-2024"}, {"PayAmt", "100.00"},
            {"IntAmt", "10.00"}, {"ChargeAmt", "0"}, {"DiscAmt", "0"}, {"CollectorAmt", "0"}, {"IntChargeAmt", "0"},
            {"DragInt", "0"}, {"SalesmanComm", "5.00"}, {"TopUpAmt", "0.00"}, {"TopTerm", "0"}, {"TopAmt", "0.00"},
            {"OldLoanBal", "1,000.00"}, {"NewLoanBal", "900.00"}, {"Bank", "CASH"}, {"ChqNo", ""}, {"CollectInfoID", "CASH"},
            {"SalesmanID", "NIL"}, {"UserID", "CLERK9"}, {"Memo1", "O'Brien's cash"}, {"Memo2", ""}, {"Memo3", ""},
            {"DragLoan", "0"}, {"LoanType", "MONTH"}};
}

class PaymentDormantTest : public PaymentScreenTest {
protected:
    // Puts round starting totals on top of the base fixture's rows, so an expected total can be
    // worked out as a start value plus or minus a box of shown().
    void SetUp() override
    {
        PaymentScreenTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function; without
        // this check the updates below would still run on a database that may not be ready.
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("UPDATE LoanMast SET TotPay = 1000, TotInt = 30, TotCharge = 0, TotDiscAmt = 0, TopUpAmt = 0 WHERE LoanID LIKE 'HQ0001-%'");
        Exec("UPDATE CustMast SET TotLoanBal = 3000, TotTopUpAmt = 0 WHERE CustID = 'HQ0001'");
        Exec("UPDATE SalesmanMast SET TotPayComm = 40 WHERE SalesmanID = 'NIL'");
        // There is no WHERE clause, so each company row gets these balances. Cash and bank start
        // at different figures, which makes a posting to the wrong one visible.
        Exec("UPDATE CompMast SET CashInHand = 500, CashInBank = 2000");
    }
};
}

TEST_F(PaymentDormantTest, VoidAndRepostWritesAVoidCopyUnderANewId)
{
    // This row already occupies -001, the first number the counter would give, so the repost has
    // to move on to the next one.
    Exec("INSERT INTO PaymentMast (PayID, LoanID, CustID, PaymentStatus, CompCode) VALUES ('HQ0001-002-001', 'HQ0001-002', "
         "'HQ0001', 'ACTIVE', 'HQ')");
    // A loan's payment counter is the LoanNo column of the row whose CustID holds the loan ID.
    // Here 0 is read as 1, 1 is taken, the repost gets 2, and 3 is stored.
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('HQ0001-002', '0', '001')");
    PaymentDormantInput in;
    in.boxes = shown("HQ0001-002-001", "HQ0001-002");
    in.mode = PaymentMode::Edit;
    in.compCode = "HQ";
    const PaymentVoidOutcome o = VoidAndRepostPayment(in);
    ASSERT_TRUE(o.ok) << o.messages.join("|").toStdString();
    // A counter of 0 gives the number 1; the stored -001 is passed over.
    EXPECT_EQ(o.newPayId, "HQ0001-002-002");
    // The counter holds the next number to try, not the last one used: -002 was given out, so 003
    // is stored.
    EXPECT_EQ(q("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ0001-002'"), "003");
    EXPECT_EQ(q("SELECT PaymentStatus FROM PaymentMast WHERE PayID = 'HQ0001-002-001'"), "DELETED");
    EXPECT_EQ(q("SELECT PaymentStatus FROM PaymentMast WHERE PayID = 'HQ0001-002-002'"), "VOID");
    // The original row is kept as DELETED, and the VOID copy points back to it through
    // DeletePayID.
    EXPECT_EQ(q("SELECT DeletePayID FROM PaymentMast WHERE PayID = 'HQ0001-002-002'"), "HQ0001-002-001");
    // The repost is the signed-in user's; the remark keeps its one apostrophe.
    EXPECT_EQ(q("SELECT UserID FROM PaymentMast WHERE PayID = 'HQ0001-002-002'"), "ADM1");
    EXPECT_EQ(q("SELECT Memo1 FROM PaymentMast WHERE PayID = 'HQ0001-002-002'"), "O'Brien's cash");
    EXPECT_EQ(money("SELECT PayAmt FROM PaymentMast WHERE PayID = 'HQ0001-002-002'"), Money::fromWhole(100));
    // The totals take the repost in.
    EXPECT_EQ(money("SELECT TotPay FROM LoanMast WHERE LoanID = 'HQ0001-002'"), Money::fromWhole(1100));
    // The start value 30 plus the IntAmt box of 10.
    EXPECT_EQ(money("SELECT TotInt FROM LoanMast WHERE LoanID = 'HQ0001-002'"), Money::fromWhole(40));
    EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = 'HQ0001-002'"), Money::fromWhole(900));
    EXPECT_EQ(q("SELECT LastPaymentNo FROM LoanMast WHERE LoanID = 'HQ0001-002'"), "HQ0001-002-002");
    // The customer's balance falls by the payment amount: 3000 - 100 = 2900.
    EXPECT_EQ(money("SELECT TotLoanBal FROM CustMast WHERE CustID = 'HQ0001'"), Money::fromWhole(2900));
    // The commission box is added to the salesman's total: 40 + 5 = 45.
    EXPECT_EQ(money("SELECT TotPayComm FROM SalesmanMast WHERE SalesmanID = 'NIL'"), Money::fromWhole(45));
}

TEST_F(PaymentDormantTest, VoidAndRepostOfALoanWithoutACounter)
{
    PaymentDormantInput in;
    // With an empty PayID there is no earlier payment to mark as deleted, yet the repost must
    // still succeed and get the loan's first number.
    in.boxes = shown("", "HQ0001-002");
    in.mode = PaymentMode::Edit;
    in.compCode = "HQ";
    const PaymentVoidOutcome o = VoidAndRepostPayment(in);
    ASSERT_TRUE(o.ok) << o.messages.join("|").toStdString();
    EXPECT_EQ(o.newPayId, "HQ0001-002-001");
    // The counter row is made by the call itself: LoanNo is the next number to give and PaymentNo
    // the one just given.
    EXPECT_EQ(q("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ0001-002'"), "002");
    EXPECT_EQ(q("SELECT PaymentNo FROM NumberMast WHERE CustID = 'HQ0001-002'"), "001");
}

TEST_F(PaymentDormantTest, VoidAndRepostRollsBackEverythingOnAFailure)
{
    PaymentDormantInput in;
    in.boxes = shown("HQ0001-001-001", "HQ0001-001");
    in.boxes["TopUpAmt"] = "12x";    // read by the totals only, after the rows were written
    in.mode = PaymentMode::Edit;
    in.compCode = "HQ";
    const PaymentVoidOutcome o = VoidAndRepostPayment(in);
    EXPECT_FALSE(o.ok);
    // The same cause is reported twice, first by the step that updates the totals and then by the
    // operation around it, so the order of the messages matters.
    ASSERT_EQ(o.messages.size(), 2);
    EXPECT_EQ(o.messages[0], "An error occurs during updating other table\n0 - TopUpAmt is not a number: 12x");
    EXPECT_EQ(o.messages[1], "An error occurs during deleting payment\n0 - TopUpAmt is not a number: 12x");
    // The original had been marked before the totals failed, so ACTIVE here shows that the mark
    // was undone as well.
    EXPECT_EQ(q("SELECT PaymentStatus FROM PaymentMast WHERE PayID = 'HQ0001-001-001'"), "ACTIVE");
    EXPECT_EQ(q("SELECT COUNT(*) FROM PaymentMast WHERE LoanID = 'HQ0001-001'").toInt(), 3);
    // The counter is part of the same rollback: no row is left behind, and the failed attempt uses
    // up no number.
    EXPECT_EQ(q("SELECT COUNT(*) FROM NumberMast WHERE CustID = 'HQ0001-001'").toInt(), 0);
    EXPECT_EQ(money("SELECT TotPay FROM LoanMast WHERE LoanID = 'HQ0001-001'"), Money::fromWhole(1000));
    // The day log is a file outside the database transaction, so the error line outlives the
    // rollback.
    QFile log(DayLogPath(QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("[ADM1] Edit Payment - error Rollback 0 - TopUpAmt is not a number: 12x"));
}

TEST_F(PaymentDormantTest, SpreadTopUpOnTheLastRowAppendsRows)
{
    PaymentFieldTexts b = shown("HQ0001-001-009", "HQ0001-001");
    // Row 3 is the last of the schedule, so a top-up of 50.00 over 3 terms finds only one existing
    // row. The first share goes on row 3 and two rows are appended for the other two.
    b["SchID"] = "3";
    b["TopAmt"] = "50.00";
    b["TopTerm"] = "3";
    QString message;
    ASSERT_TRUE(ApplyPaymentTotals(b, PaymentMode::New, &message)) << message.toStdString();
    // Reading from SchID 3 onwards returns the old last row as index 0 and the appended rows as 1
    // and 2.
    const Recordset rows = OpenQuery("SELECT SchID, DueDate, PayableAmt, Payment FROM SchMast WHERE LoanID = 'HQ0001-001' AND SchID >= 3 "
                                     "ORDER BY SchID");
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.money(0, "PayableAmt"), Money::fromWhole(400));
    // The payment of 100 is booked on the row named by SchID and is not spread with the top-up.
    EXPECT_EQ(rows.money(0, "Payment"), Money::fromWhole(100));
    // The appended rows fall due one month apart. A missing date becomes an invalid QDate, which
    // fails the comparison instead of reading an empty optional.
    EXPECT_EQ(rows.date(1, "DueDate").value_or(QDate()), QDate(2024, 7, 1));
    EXPECT_EQ(rows.date(2, "DueDate").value_or(QDate()), QDate(2024, 8, 1));
    EXPECT_EQ(rows.money(1, "PayableAmt"), Money::fromWhole(50));
    EXPECT_EQ(rows.money(2, "PayableAmt"), Money::fromWhole(50));
    // Customer: + 50 x 3 - 100.
    EXPECT_EQ(money("SELECT TotLoanBal FROM CustMast WHERE CustID = 'HQ0001'"), Money::fromWhole(3050));
}

TEST_F(PaymentDormantTest, CashBookEntryOfAPayment)
{
    // Each case gives the boxes first and then the expected entry and balances, starting from 500
    // cash and 2000 bank. An edit posts only the difference: 100 to 150 is Cash In 50 and leaves
    // 550, 100 to 80 is Cash Out 20 and leaves 480, and an unchanged amount posts nothing.
    // CollectInfoID CASH moves the cash balance; CHEQUE and BANK move the bank balance.
    struct Case {
        const char* mode; const char* pay; const char* oldPay; const char* collect; const char* bank; const char* chq;
        // An empty type means that no entry is expected. In desc, bank and cheque number are
        // joined without a space, as in (MBBCHQ9), and the brackets disappear when both are empty.
        const char* type; const char* amount; const char* desc; const char* memo; const char* cash; const char* bankBal;
    } cases[] = {
        {"Edit Payment", "150", "100", "CASH", "CASH", "", "Cash In", "50", "Edit Payment in P-1 (CASH)",
         "Edit O'BRIEN's payment amount from  100 adjusted to 150", "550", "2000"},
        {"Edit Payment", "80", "100", "CASH", "", "", "Cash Out", "20", "Edit Payment in P-1",
         "Edit O'BRIEN's payment amount from  100 adjusted to 80", "480", "2000"},
        {"Edit Payment", "100", "100", "CASH", "", "", "", "", "", "", "500", "2000"},
        {"New Payment", "120.5", "0", "CHEQUE", "MBB", "CHQ9", "Bank In", "120.5", "New Payment in P-1 (MBBCHQ9)",
         "Payment receive from O'BRIEN by NIL", "500", "2120.5"},
        {"Delete Payment", "120", "0", "BANK", "MBB", "", "Bank Out", "120", "Delete Payment in P-1 (MBB)",
         "Delete O'BRIEN's payment amount in 120", "500", "1880"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.pay);
        // Entries and balances carry over between calls, so both are put back before each case;
        // otherwise the row count and the closing balances would depend on the cases before.
        Exec("DELETE FROM CashBook");
        Exec("UPDATE CompMast SET CashInHand = 500, CashInBank = 2000 WHERE CompCode = 'HQ'");
        PaymentDormantInput in;
        in.boxes = shown("P-1", "HQ0001-001");
        in.boxes["PayAmt"] = c.pay;
        // With the interest at 0, the expected amounts rest on PayAmt alone.
        in.boxes["IntAmt"] = "0";
        in.boxes["CollectInfoID"] = c.collect;
        in.boxes["Bank"] = c.bank;
        in.boxes["ChqNo"] = c.chq;
        in.mode = c.mode;
        in.compCode = "HQ";
        // Element 0 is the payment amount before the edit, which the new PayAmt is compared with.
        in.oldAmounts[0] = *Money::parse(c.oldPay);
        ASSERT_TRUE(PostPaymentCashBook(in));
        const Recordset rs = OpenQuery("SELECT TranType, TranAmt, TranDesc, TranMemo, CBType, CatCode, CashBal, BankBal, TranDate FROM CashBook");
        if (!*c.type) {
            EXPECT_EQ(rs.rowCount(), 0);
        } else {
            ASSERT_EQ(rs.rowCount(), 1);
            EXPECT_EQ(rs.text(0, "TranType"), c.type);
            // The amount is parsed only in this branch, because the case without an entry leaves
            // it empty.
            EXPECT_EQ(rs.money(0, "TranAmt"), *Money::parse(c.amount));
            EXPECT_EQ(rs.text(0, "TranDesc"), QString::fromUtf8(c.desc));
            EXPECT_EQ(rs.text(0, "TranMemo"), QString::fromUtf8(c.memo));
            EXPECT_EQ(rs.text(0, "CBType"), "A");
            EXPECT_EQ(rs.text(0, "CatCode"), "PAYMENT");
            // The entry stores the balances as they stand after it, so they must agree with the
            // company row checked below.
            EXPECT_EQ(rs.money(0, "CashBal"), *Money::parse(c.cash));
            EXPECT_EQ(rs.money(0, "BankBal"), *Money::parse(c.bankBal));
            // The entry is dated by the PayDate box, read day first, and not by the day of the
            // run.
            EXPECT_EQ(rs.date(0, "TranDate").value_or(QDate()), QDate(2024, 6, 10));
        }
        // This stands outside the branch so that the case without an entry also proves the
        // company's balances were left alone.
        EXPECT_EQ(money("SELECT CashInHand FROM CompMast WHERE CompCode = 'HQ'"), *Money::parse(c.cash));
        EXPECT_EQ(money("SELECT CashInBank FROM CompMast WHERE CompCode = 'HQ'"), *Money::parse(c.bankBal));
    }
    // A box that holds no number posts nothing and reports it by the result only.
    PaymentDormantInput bad;
    bad.boxes = shown("P-1", "HQ0001-001");
    bad.boxes["PayAmt"] = "x";
    bad.mode = PaymentMode::New;
    bad.compCode = "HQ";
    EXPECT_FALSE(PostPaymentCashBook(bad));
}

TEST_F(PaymentDormantTest, CashBalancesAndPaymentCounter)
{
    // The order matters, because each call stores its result and the next one starts from it: Cash
    // In makes 500 into 600, Cash Out brings it back to 500, Bank In makes 2000 into 2100 and Bank
    // Out brings it back. An unknown kind changes nothing but still returns the balances.
    struct Case { const char* kind; int cash; int bank; } cases[] = {
        {"Cash In", 600, 2000}, {"Cash Out", 500, 2000}, {"Bank In", 500, 2100}, {"Bank Out", 500, 2000}, {"Other", 500, 2000}};
    for (const auto& c : cases) {
        Money cash, bank;
        UpdatePaymentCashBalances("HQ", c.kind, cash, bank, Money::fromWhole(100));
        EXPECT_EQ(cash, Money::fromWhole(c.cash)) << c.kind;
        EXPECT_EQ(bank, Money::fromWhole(c.bank)) << c.kind;
    }
    // The 7 is a marker: for a company that does not exist, the caller's value must come back
    // untouched.
    Money cash = Money::fromWhole(7), bank = Money::fromWhole(7);
    UpdatePaymentCashBalances("NONE", "Cash In", cash, bank, Money::fromWhole(100));
    EXPECT_EQ(cash, Money::fromWhole(7));

    // The call returns the number to use now and stores the one after it, creating the counter at
    // the first call.
    EXPECT_EQ(AdvancePaymentCounter("HQ0001-002"), "001");
    EXPECT_EQ(q("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ0001-002'"), "002");
    // The number keeps its three digits with leading zeros when it is raised: 007 is returned and
    // 008 stored.
    Exec("UPDATE NumberMast SET LoanNo = '007' WHERE CustID = 'HQ0001-002'");
    EXPECT_EQ(AdvancePaymentCounter("HQ0001-002"), "007");
    EXPECT_EQ(q("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ0001-002'"), "008");
}
