// The payment screen's field rules driven by keys, the split of a total payment, the
// same-month warning, the holiday question and the settlement hand-over.
#include "screenfixture.h"
#include "core/language.h"
#include "core/format.h"
#include "core/ui/openers.h"
#include <QPlainTextEdit>

namespace {
// The anonymous namespace keeps this helper local to the file, so another test file can define its
// own m without a clash when they are linked together. The literal must be one Money::parse
// accepts, since the result is dereferenced unchecked.
Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }
}

TEST(PaymentSplit, ChargesArePaidFirst)
{
    struct Case { const char* total; const char* charges; const char* intAmt; const char* payAmt; } cases[] = {
        {"300.00", "50.00", "50.00", "250.00"},
        {"50.00", "50.00", "50.00", "0"},
        {"30.00", "50.00", "30.00", "0"},
        {"120.00", "0.00", "0.00", "120.00"},
        {"120.00", "", "0.00", "120.00"},
        {"50.0001", "50.00", "50.00", "0.00"},
    };
    for (const auto& c : cases) {
        const PaymentSplit s = SplitTotalPayment(m(c.total), QString::fromLatin1(c.charges));
        EXPECT_EQ(s.intAmt, QString::fromLatin1(c.intAmt)) << c.total << " " << c.charges;
        // The payment text shows which way the split went. A total not above the charges gives a
        // bare "0", while 50.0001 exceeds 50.00 by a fraction of a cent, so its remainder is
        // formatted and rounds to "0.00".
        EXPECT_EQ(s.payAmt, QString::fromLatin1(c.payAmt)) << c.total << " " << c.charges;
    }
}

TEST(PaymentPreview, PersonalLoanBalanceAndInstalment)
{
    struct Case { int scheme; const char* old; const char* pay; const char* top; const char* newBal; const char* instal; } cases[] = {
        {0, "1,000.00", "250", "0.00", "750.00", "250.00"},
        {0, "1,000.00", "1,000.00", "0.00", "0.00", "1,000.00"},
        {0, "1,000.00", "250", "100.00", "850.00", "250.00"},
        {1, "1,000.00", "250", "0.00", "", "250.00"},   // a Term Loan keeps its preview
    };
    // For scheme 0 the new balance is old - payment + top-up: 1,000.00 - 250 + 100.00 = 850.00.
    // Scheme 1 returns no new balance, which value_or turns into the empty text of the table. The
    // instalment is the payment in money format in both schemes.
    for (const auto& c : cases) {
        const PaymentBalancePreview p = PreviewNewBalance(c.scheme, c.old, c.pay, c.top);
        EXPECT_EQ(p.newLoanBal.value_or(QString()), QString::fromLatin1(c.newBal)) << c.pay;
        EXPECT_EQ(p.instalAmt, QString::fromLatin1(c.instal));
        EXPECT_EQ(p.payExtra, "0.00");
    }
    EXPECT_EQ(RecalcTotalPayment("250", "20.5").value_or("none"), "270.50");
    // A part that is no number gives no total, and neither does an empty payment in the next
    // check; neither is treated as zero.
    EXPECT_FALSE(RecalcTotalPayment("250", "x"));
    EXPECT_FALSE(RecalcTotalPayment("", "1"));
}

TEST_F(PaymentScreenTest, TotalPaymentIsSplitWhenLeft)
{
    ScriptedResponder r;
    auto f = open(PaymentMode::New, "HQ0001-001");
    struct Case { const char* typed; const char* intAmt; const char* payAmt; const char* totPay; const char* newBal; } cases[] = {
        {"300", "50.00", "250.00", "300.00", "750.00"},
        {"50", "50.00", "0", "50.00", "1,000.00"},
        {"30", "30.00", "0", "30.00", "1,000.00"},
        {"", "0.00", "0", "0.00", "1,000.00"},
    };
    // One screen serves all the cases, so each entry has to overwrite what the one before left.
    // After 300 has brought the balance to 750.00, 50 must bring it back to 1,000.00, because the
    // charges of 50.00 use up the total and no instalment remains.
    for (const auto& c : cases) {
        typeAndLeave(*f, "TotPay", QString::fromLatin1(c.typed));
        EXPECT_EQ(text(*f, "IntAmt"), QString::fromLatin1(c.intAmt)) << c.typed;
        EXPECT_EQ(text(*f, "PayAmt"), QString::fromLatin1(c.payAmt)) << c.typed;
        EXPECT_EQ(text(*f, "TotPay"), QString::fromLatin1(c.totPay)) << c.typed;
        EXPECT_EQ(text(*f, "NewLoanBal"), QString::fromLatin1(c.newBal)) << c.typed;
    }
    // Messages pile up in the responder, so it must be empty here for the comparison with a single
    // message below to hold.
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();

    typeAndLeave(*f, "TotPay", "12x");
    EXPECT_EQ(r.texts(), QStringList{"Invalid Total Payment"});
    EXPECT_EQ(r.lastTitle(), "New Payment - Head Office");
    EXPECT_TRUE(ctl<QLineEdit>(*f, "TotPay")->hasFocus());
    // A refused total leaves the split as it was: "0" is what the last accepted entry, the empty
    // one, had put there.
    EXPECT_EQ(text(*f, "PayAmt"), "0");

    // A negative total is refused as one that is not a number.
    r.clear();
    typeAndLeave(*f, "TotPay", "-50");
    EXPECT_EQ(r.texts(), QStringList{"Invalid Total Payment"});
    EXPECT_TRUE(ctl<QLineEdit>(*f, "TotPay")->hasFocus());
    EXPECT_EQ(text(*f, "PayAmt"), "0");
    EXPECT_EQ(text(*f, "IntAmt"), "0.00");

    r.clear();
    typeAndLeave(*f, "TotPay", "1100");   // 1,050.00 of instalment is above the HP balance
    EXPECT_EQ(r.texts(), QStringList{"Payment cannot more than Payable Amount"});
    // The total itself is a valid number, so focus goes to the part that breaks the rule, the
    // payment, and not back to the total.
    EXPECT_TRUE(ctl<QLineEdit>(*f, "PayAmt")->hasFocus());
}

// The split belongs to new payments. In Edit mode leaving the total must not touch the stored
// 350.00 and 20.00, nor raise a message, even for a total that fits neither.
TEST_F(PaymentScreenTest, TotalPaymentOfAStoredPaymentChangesNothing)
{
    ScriptedResponder r;
    auto f = open(PaymentMode::Edit, {}, "HQ0001-001-001");
    typeAndLeave(*f, "TotPay", "999");
    EXPECT_EQ(text(*f, "PayAmt"), "350.00");
    EXPECT_EQ(text(*f, "IntAmt"), "20.00");
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();
}

TEST_F(PaymentScreenTest, PaymentAmountRule)
{
    ScriptedResponder r;
    struct Case {
        const char* loan; const char* typed; const char* message; const char* newBal; const char* totPay;
    } cases[] = {
        {"HQ0001-001", "1000", "", "0.00", "1000.00"},               // equal to the balance
        {"HQ0001-001", "1000.01", "Payment cannot more than Payable Amount", "1,000.00", "0.00"},
        {"HQ0001-001", "abc", "Invalid Amount, Please check", "1,000.00", "0.00"},
        {"HQ0001-001", "-50", "Invalid Amount, Please check", "1,000.00", "0.00"},
        {"HQ0001-001", "", "Invalid Amount, Please check", "1,000.00", "0.00"},
        {"HQ0001-001", "1,234", "Payment cannot more than Payable Amount", "1,000.00", "0.00"},
        // A Term Loan may pass its balance up to what its schedule still owes (800.00).
        {"HQ0001-004", "800", "", "700.00", "800.00"},
        {"HQ0001-004", "2000.01", "Total payment cannot more than 800.00", "700.00", "0.00"},
    };
    // The balance is set below the 800.00 the schedule still owes, so that accepting 800 proves
    // the limit comes from the schedule. It must be changed before a screen is opened on the loan.
    Exec("UPDATE LoanMast SET LoanBal = 700 WHERE LoanID = 'HQ0001-004'");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.loan) + " " + c.typed);
        r.clear();
        // Each case gets a new screen, so a refused amount is checked against the values the
        // screen opens with: the loan's stored balance and a total of 0.00.
        auto f = open(PaymentMode::New, QString::fromLatin1(c.loan));
        typeAndLeave(*f, "PayAmt", QString::fromLatin1(c.typed));
        // An empty message stands for no message box at all, so it becomes an empty list and not a
        // list holding one empty text.
        const QStringList expected = *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{};
        EXPECT_EQ(r.texts(), expected);
        if (*c.message) {
            EXPECT_EQ(r.lastTitle(), "New Payment");
            EXPECT_TRUE(ctl<QLineEdit>(*f, "PayAmt")->hasFocus());
        }
        // A refusal leaves balance and total untouched. An accepted 800 on the Term Loan updates
        // the total to 800.00 but leaves the balance at 700.00, as that kind of loan keeps its
        // preview.
        EXPECT_EQ(text(*f, "NewLoanBal"), QString::fromLatin1(c.newBal));
        EXPECT_EQ(text(*f, "TotPay"), QString::fromLatin1(c.totPay));
    }
}

TEST_F(PaymentScreenTest, EditingATermLoanPaymentAllowsItsOwnAmount)
{
    ScriptedResponder r;
    Exec("UPDATE LoanMast SET LoanBal = 100 WHERE LoanID = 'HQ0001-004'");
    // The payment has to be stored before the screen can be opened on it in Edit mode. Its 300 is
    // the amount that the rule adds back to the limit.
    addPayment("HQ0001-004-001", "HQ0001-004", "HQ", "2024-03-15", "300", "0", "ACTIVE", "0", "R0009", "");
    Exec("UPDATE PaymentMast SET OldLoanBal = 100 WHERE PayID = 'HQ0001-004-001'");
    auto f = open(PaymentMode::Edit, {}, "HQ0001-004-001");
    // The schedule still owes 800.00; the payment's own 300.00 is allowed on top.
    typeAndLeave(*f, "PayAmt", "1100");
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();
    // One cent above 800.00 + 300.00 is refused, and the limit named in the message already
    // includes the payment's own amount. The loan balance of 100 plays no part in that figure.
    typeAndLeave(*f, "PayAmt", "1100.01");
    EXPECT_EQ(r.texts(), QStringList{"Total payment cannot more than 1,100.00"});
}

TEST_F(PaymentScreenTest, FieldRuleMessagesInBothLanguages)
{
    struct Case { const char* box; const char* typed; const char* english; const char* chinese; const char* after; } cases[] = {
        {"PayAmt", "x", "Invalid Amount, Please check", "数额不正确，请检查", "x"},
        {"IntAmt", "x", "Invalid Amount, Please check", "号码不正确，请检查", "x"},
        {"IntAmt", "", "", "", "0"},
        {"PayAmt", "-50", "Invalid Amount, Please check", "数额不正确，请检查", "-50"},
        {"IntAmt", "-50", "Invalid Amount, Please check", "号码不正确，请检查", "-50"},
        {"SalesmanComm", "-1", "Invalid Amount, Please check", "数额不正确，请检查", "-1"},
        {"PayableAmt", "", "Invalid Payable Amount", "数额不正确，请检查", ""},
        {"SalesmanComm", "x", "Invalid Amount, Please check", "数额不正确，请检查", "x"},
        {"SalesmanComm", "", "", "", "0"},
        {"DragInt", "x", "Invalid amount", "Invalid amount", "x"},
        {"DragInt", "", "", "", ""},
        {"IntChargeAmt", "x", "Invalid Amount", "Invalid Amount", "x"},
        {"NextDueDate", "31132024", "Invalid Date, Please check", "日期不正确，请检查", "31-13-2024"},
        {"PayDate", "31132024", "Invalid Date, Please check", "日期不正确，请检查", "31-13-2024"},
    };
    // Language and case form a full grid, with a new responder and a new screen for each pair, so
    // no message or text carries over. The language is set before the screen is opened.
    for (bool chinese : {false, true}) {
        SetLanguage(chinese);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.box) + " '" + c.typed + (chinese ? "' zh" : "' en"));
            ScriptedResponder r;
            auto f = open(PaymentMode::New, "HQ0001-001");
            // A widget on a tab page that is not showing cannot take the keyboard focus, so the
            // commission's page is brought forward before typing.
            if (std::string(c.box) == "SalesmanComm") ctl<QTabWidget>(*f, "SSTab1")->setCurrentIndex(1);
            typeAndLeave(*f, c.box, QString::fromLatin1(c.typed));
            const QString msg = QString::fromUtf8(chinese ? c.chinese : c.english);
            EXPECT_EQ(r.texts(), msg.isEmpty() ? QStringList{} : QStringList{msg});
            // A refused entry stays in its box for the user to correct. A date even gets its
            // separators first: 31132024 is shown as 31-13-2024. Empty boxes differ: IntAmt and
            // SalesmanComm become "0", DragInt stays empty, and PayableAmt is refused.
            EXPECT_EQ(text(*f, c.box), QString::fromLatin1(c.after));
            // Focus is checked just for refused entries, where it must return to the box so that
            // the user cannot pass on with a bad value.
            if (!msg.isEmpty()) EXPECT_TRUE(box(*f, c.box)->hasFocus());
        }
    }
}

TEST_F(PaymentScreenTest, IntAmtLeftEmptyRecomputesTheTotal)
{
    ScriptedResponder r;
    auto f = open(PaymentMode::New, "HQ0001-001");
    typeAndLeave(*f, "PayAmt", "200");
    typeAndLeave(*f, "IntAmt", "15.5");
    EXPECT_EQ(text(*f, "TotPay"), "215.50");
    // Emptying the charges is accepted as zero and has to run the total again: 200 + 15.50 falls
    // back to 200.00. Without that recalculation the box would go on showing 215.50.
    typeAndLeave(*f, "IntAmt", "");
    EXPECT_EQ(text(*f, "IntAmt"), "0");
    EXPECT_EQ(text(*f, "TotPay"), "200.00");
    EXPECT_EQ(text(*f, "InstalAmt"), "200.00");
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();
}

// The loan's own date, 01-03-2024, is the earliest allowed; 29-02-2024 is a real date in a leap
// year but one day too early. Without a loan there is nothing to compare with, so the same date
// passes and just the form and the upper year are checked.
TEST_F(PaymentScreenTest, PayDateRules)
{
    struct Case { const char* name; const char* loan; const char* typed; const char* messages; const char* title; bool focusBack; } cases[] = {
        {"the loan's own date", "HQ0001-001", "01032024", "", "", false},
        {"a day before the loan", "HQ0001-001", "29022024", "Payment date cannot eariler than loan date", "New Payment - Head Office", true},
        {"no loan on the screen: only the date form", "", "29022024", "", "", false},
        {"not a date", "", "30022024", "Invalid Date, Please check", "New Payment", true},
        {"after 2100", "", "01012101", "Invalid Date, Please check", "New Payment", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedResponder r;
        auto f = open(PaymentMode::New, QString::fromLatin1(c.loan));
        typeAndLeave(*f, "PayDate", QString::fromLatin1(c.typed));
        EXPECT_EQ(r.texts().join('|'), QString::fromLatin1(c.messages));
        // The expected title also shows what the screen held: "Head Office" follows the mode when
        // a loan is loaded, and is missing when the screen has none.
        if (*c.title) EXPECT_EQ(r.lastTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(ctl<QLineEdit>(*f, "PayDate")->hasFocus(), c.focusBack);
    }
}

TEST_F(PaymentScreenTest, SameMonthWarningCountsThePayDatesMonthOnly)
{
    struct Case { const char* stored; const char* warning; } cases[] = {
        {"2024-06-03", "Alert !!\nPayment already made on the month at 03-06-2024 please take note"},
        {"2024-06-30", "Alert !!\nPayment already made on the month at 30-06-2024 please take note"},
        {"2024-06-01", "Alert !!\nPayment already made on the month at 01-06-2024 please take note"},
        {"2024-05-28", ""},
        {"2024-07-01", ""},
        {"2024-07-02", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Leaves the loan with exactly one payment in each round, so the warning can come from no
        // other date.
        Exec("DELETE FROM PaymentMast WHERE LoanID = 'HQ0001-004'");
        addPayment("HQ0001-004-001", "HQ0001-004", "HQ", c.stored, "10", "0", "ACTIVE", "0", "R0009", "");
        // The rule is tested twice, first by calling it directly and then through the date box. It
        // goes by calendar month and not by distance in days: 30-06-2024 lies after the pay date
        // of 10 June and still counts, while 28-05-2024 is less than two weeks before it and does
        // not.
        const auto found = SameMonthPaymentDate("HQ0001-004", QDate(2024, 6, 10));
        EXPECT_EQ(found ? SameMonthWarningText(*found) : QString(), QString::fromLatin1(c.warning));

        ScriptedResponder r;
        auto f = open(PaymentMode::New, "HQ0001-004");
        typeAndLeave(*f, "PayDate", "10062024");
        EXPECT_EQ(r.texts().join('|'), QString::fromLatin1(c.warning));
        // The style is a set of flags, so the information bit is masked out before it is compared.
        if (*c.warning) EXPECT_EQ(r.prompts().last().style & MsgInformation, MsgInformation);
        EXPECT_FALSE(ctl<QLineEdit>(*f, "PayDate")->hasFocus());   // information only
    }
    {
        SCOPED_TRACE("the earliest of the month is named");
        // The last round of the loop left a payment on 2024-07-02. With these two added out of
        // date order, the search must return 2 July, neither the newest nor the first one inserted
        // here. Changing the last row of the table would break this.
        addPayment("HQ0001-004-002", "HQ0001-004", "HQ", "2024-07-25", "10", "0", "ACTIVE", "0", "R0010", "");
        addPayment("HQ0001-004-003", "HQ0001-004", "HQ", "2024-07-05", "10", "0", "ACTIVE", "0", "R0011", "");
        EXPECT_EQ(SameMonthPaymentDate("HQ0001-004", QDate(2024, 7, 31)), QDate(2024, 7, 2));
    }
    {
        SCOPED_TRACE("a stored payment on the screen is not warned about");
        ScriptedResponder r;
        auto f = open(PaymentMode::Edit, {}, "HQ0001-001-001");
        // The check answers true, meaning carry on, without a message, although the loan has
        // stored payments.
        EXPECT_TRUE(f->CheckSameMonthPayment());
        EXPECT_TRUE(r.texts().isEmpty());
    }
}

TEST_F(PaymentScreenTest, SundayQuestionIsAskedAgainBySave)
{
    Sys.CheckHoliday = true;
    // 11 June 2024 is a Tuesday, so its question can come from this row alone. 9 June is a Sunday
    // and needs no row, and 10 June is neither.
    Exec("INSERT INTO HolidayMast (HolidayDate, HolidayName) VALUES ('2024-06-11', 'Festival')");
    struct Case { const char* typed; int answer; const char* question; bool allowed; } cases[] = {
        {"09062024", MsgResNo, "09-06-2024 is Sunday\rContinue make payment ?", false},
        {"09062024", MsgResYes, "09-06-2024 is Sunday\rContinue make payment ?", true},
        {"11062024", MsgResNo, "11-06-2024 is Festival\rContinue make payment ?", false},
        {"10062024", MsgResNo, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.answer == MsgResNo ? " no" : " yes"));
        ScriptedResponder r;
        // The answer is scripted before typing, because the question comes up while the date box
        // is being left.
        r.answer(c.answer);
        auto f = open(PaymentMode::New, "HQ0001-001");
        typeAndLeave(*f, "PayDate", QString::fromLatin1(c.typed));
        // value(0) gives an empty text when nothing was asked, which is how the plain Monday
        // passes even though its scripted answer is No.
        EXPECT_EQ(r.texts().value(0), QString::fromLatin1(c.question));
        EXPECT_EQ(ctl<QLineEdit>(*f, "PayDate")->hasFocus(), !c.allowed);
        r.clear();
        r.answer(c.answer);
        // Saving asks the question again and goes by the new answer, even if Yes was given when
        // the box was left. The messages are cleared and the answer scripted once more so that
        // this second question is seen on its own.
        EXPECT_EQ(f->PayDateAllowedForSave(), c.allowed);
        EXPECT_EQ(r.texts().value(0), QString::fromLatin1(c.question));
    }
}

TEST_F(PaymentScreenTest, SettlementQuoteFillsTheBoxes)
{
    struct Case { const char* kind; QStringList quote; QStringList expected; } cases[] = {
        // PayDate, PayAmt, InstalAmt, PayExtra, IntAmt, ChargeAmt, DiscAmt, NewLoanBal
        {"Flexi", {"1", "15-06-2024", "900.00", "850.00", "950.00", "50.00", "0"},
         // the balance the settlement leaves: 2,000.00 less the instalment and the extra principal
         {"15-06-2024", "900.00", "850.00", "950.00", "50.00", "0", "0", "200.00"}},
        {"Personal", {"0", "15-06-2024", "1000.00", "1000.00", "30.00", "20.00", "0"},
         {"15-06-2024", "1000.00", "1,000.00", "0.00", "20.00", "0", "30.00", "0.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ScriptedResponder r;
        // The quote is handed over in a global list that the screen picks up on opening, so it is
        // filled before open and emptied straight after, or a later new payment would start from
        // it.
        SettlementQuoteTexts = c.quote;
        auto f = open(PaymentMode::New, c.kind == std::string("Flexi") ? "HQ0001-004" : "HQ0001-001");
        SettlementQuoteTexts.clear();
        QStringList got;
        for (const char* n : {"PayDate", "PayAmt", "InstalAmt", "PayExtra", "IntAmt", "ChargeAmt", "DiscAmt", "NewLoanBal"})
            got << text(*f, n);
        // The first text of the quote decides where the fifth goes. With "1" the 950.00 becomes
        // extra principal; with "0" the 30.00 becomes the discount and the extra stays 0.00. The
        // sixth text goes to IntAmt in both cases, 50.00 and 20.00.
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();
    }
}

TEST_F(PaymentScreenTest, ListRules)
{
    ScriptedResponder r;
    auto f = open(PaymentMode::New, "HQ0001-001");
    QComboBox* group = ctl<QComboBox>(*f, "LampiranStatus");
    group->setCurrentIndex(0);
    group->setFocus(Qt::TabFocusReason);
    // Backspace on this list removes the choice altogether, giving index -1, and does not step to
    // another entry.
    QTest::keyClick(group, Qt::Key_Backspace);
    EXPECT_EQ(group->currentIndex(), -1);

    Sys.AMLA = true;
    Sys.LockAMLAReasonCode = true;
    Exec("UPDATE PaymentMast SET AMLACode = 'SALARY' WHERE PayID = 'HQ0001-001-001'");
    auto g = open(PaymentMode::Edit, {}, "HQ0001-001-001");
    EXPECT_EQ(ctl<QComboBox>(*g, "AMLACode")->currentText(), "SALARY");
    // The code box sits on the fourth tab, which is made visible and current so that the box can
    // take the focus and receive keys.
    ctl<QTabWidget>(*g, "SSTab1")->setTabVisible(3, true);
    ctl<QTabWidget>(*g, "SSTab1")->setCurrentIndex(3);
    QLineEdit* typed = ctl<QComboBox>(*g, "AMLACode")->lineEdit();
    typed->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(typed, "BONUS");
    // While the lock is on, typing does not enter text; it also removes the stored SALARY, leaving
    // the box empty.
    EXPECT_EQ(ctl<QComboBox>(*g, "AMLACode")->currentText(), QString());
    // The lock is turned off while the screen is open, and the next keys are accepted, so the
    // setting is read as keys arrive and not just on opening.
    Sys.LockAMLAReasonCode = false;
    QTest::keyClicks(typed, "BONUS");
    EXPECT_EQ(ctl<QComboBox>(*g, "AMLACode")->currentText(), "BONUS");
    Sys.AMLA = false;
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();
}

TEST_F(PaymentScreenTest, AmlaTabFollowsTheLoansCompany)
{
    Sys.AMLA = true;
    struct Case { const char* amla; const char* disableStr; bool tab; bool report; } cases[] = {
        {"1", "0", true, true}, {"1", "1", true, false}, {"0", "0", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amla) + c.disableStr);
        // The columns are written before the screen is opened, since tab and button take their
        // state from the company row. Sys.AMLA is on throughout, so the differences between the
        // cases come from this row.
        Exec("UPDATE CompMast SET AMLA = ?, DisableSTR = ? WHERE CompCode = 'HQ'",
             {QString::fromLatin1(c.amla), QString::fromLatin1(c.disableStr)});
        ScriptedResponder r;
        auto f = open(PaymentMode::New, "HQ0001-001");
        EXPECT_EQ(ctl<QTabWidget>(*f, "SSTab1")->isTabVisible(3), c.tab);
        // DisableSTR affects just the report button: with "1" the tab is still there but the
        // button is disabled. With no tab the button is not checked.
        if (c.tab) EXPECT_EQ(ctl<QPushButton>(*f, "SSCommand5")->isEnabled(), c.report);
    }
    Sys.AMLA = false;
}

TEST_F(PaymentScreenTest, ReportButtons)
{
    // Stands in for the report window and returns a fixed id. It also checks what the screen hands
    // over: the customer is named, while report, loan and payment ids are empty.
    RegisterStrOpener([](QWidget*, const StrOpening& o) {
        EXPECT_EQ(o.custId, "HQ0001");
        EXPECT_EQ(o.strId, QString());
        EXPECT_EQ(o.loanId, QString());
        EXPECT_EQ(o.payId, QString());
        return QStringLiteral("STR-1");
    });
    ScriptedResponder r;
    {
        auto f = open(PaymentMode::New);
        f->SSCommand5_Click();           // no customer: nothing asked
        EXPECT_TRUE(r.texts().isEmpty());
    }
    auto f = open(PaymentMode::New, "HQ0001-001");
    r.answer(MsgResNo);
    f->SSCommand5_Click();
    // Answering No must leave the report id empty; answering Yes stores the id that the opener
    // returns.
    EXPECT_EQ(f->PaymentAmlaId, QString());
    r.answer(MsgResYes);
    f->SSCommand5_Click();
    // The list constructor repeats the text twice, once for the refused click and once for the
    // accepted one, as the responder was not cleared between them.
    EXPECT_EQ(r.texts(), QStringList(2, "Confirm to report AML/CFT STR to Bank Negara ?"));
    EXPECT_EQ(f->PaymentAmlaId, "STR-1");
    // The opener is registered outside the screen and would outlive this test, so an empty one
    // replaces it.
    RegisterStrOpener({});
}
