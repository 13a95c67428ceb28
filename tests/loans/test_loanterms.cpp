// The loan screen's terms and field rules driven by keys: leave checks, recalculation,
// first due dates, the collateral tab and the customer's bank.
#include "loanfixture.h"
#include "support/screens.h"
#include "core/language.h"
#include "core/ui/modal.h"
#include "loans/record/ui/NewLoanFrm.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
QLineEdit* edit(NewLoanFrm& f, const char* n) { return f.findChild<QLineEdit*>(QString::fromLatin1(n)); }
QComboBox* list(NewLoanFrm& f, const char* n) { return f.findChild<QComboBox*>(QString::fromLatin1(n)); }
// Null when no widget of the program has the focus, so a comparison with a box then simply fails.
QWidget* focused() { return QApplication::focusWidget(); }


// Replaces a box's text as the user does and leaves it with Tab.
void typeAndTab(QLineEdit* box, const QString& text)
{
    // The box needs the real focus first, because the field rules run when it is left. Deleting
    // the selection empties it, and the cursor then goes to the first position, so that dates
    // typed as digits only, such as 15032024, fill the box from the left.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    box->home(false);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}
}

class LoanTermsTest : public LoanTest {
protected:
    // A skip or a fatal failure in the base set-up ends only that function, not this one. Without
    // the check the INSERT would still run, even though the base set-up had not finished.
    void SetUp() override
    {
        LoanTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The interval 14DAYS is added here for the due date test, which looks it up in the
        // interval list. The row has to exist before a form fills that list.
        Exec("INSERT INTO LoanTypeMast (LoanTypeID) VALUES ('14DAYS')");
        HandOverText = "New Loan";
        HandOverCustID = "HQ0001";
    }
    // The terms of a Personal Loan typed in: amount, rate, term.
    void typeTerms(NewLoanFrm& f, const char* amt, const char* rate, const char* term)
    {
        typeAndTab(edit(f, "LoanAmt"), amt);
        typeAndTab(edit(f, "InsRate"), rate);
        typeAndTab(edit(f, "LoanTerm"), term);
    }
};

// Each refused entry: its message and title, the text afterwards, the focus kept, and
// nothing computed.
TEST_F(LoanTermsTest, RefusedEntriesShowTheFieldsMessageAndComputeNothing)
{
    // "after" is the text left in the box, and "caption" tells whether the message carries the
    // full window title or just "New Loan".
    struct Case { const char* field; const char* typed; const char* message; const char* after; bool caption; };
    // Most refused texts stay for the user to correct, but a refused rate is set to 0, and so is
    // an empty term. The amount 1e5 is refused although it could be read as a number, and a term
    // has to be whole: 2.5 fails like letters do.
    const Case cases[] = {
        {"LoanAmt", "abc", "Invalid Loan Amt", "abc", false},
        {"LoanAmt", "-500", "Invalid Loan Amt", "-500", false},
        {"LoanAmt", "1e5", "Invalid Loan Amt", "1e5", false},
        {"InsRate", "abc", "Invalid Interest Amount", "0", false},
        {"InsRate", "-1", "Invalid Interest Amount", "0", false},
        {"LoanTerm", "", "Loan Term cannot in 0", "0", false},
        {"LoanTerm", "0", "Loan Term cannot in 0", "0", false},
        {"LoanTerm", "x1", "Invalid Loan Term Value", "x1", false},
        {"LoanTerm", "-3", "Invalid Loan Term Value", "-3", false},
        {"LoanTerm", "2.5", "Invalid Loan Term Value", "2.5", false},
        {"LoanTerm", "10000", "Invalid Loan Term Value", "10000", false},
        {"FirstPayment", "9x", "Invalid First Payment Amount, Please check", "9x", false},
        {"LastPayment", "9x", "Invalid Final Payment Amount", "9x", false},
        {"DepositAmt", "a1", "Invalid Stamp Fee, Please check", "a1", false},
        {"DepositAmt2", "a1", "Invalid Deposit, Please check", "a1", false},
        {"ProcessFee", "a1", "Invalid amount, Please check", "a1", false},
        {"TopUpAmt", "a1", "Invalid Depostit Amount", "a1", true},
        {"TermInt", "a1", "Invalid Term Interest, Please check", "a1", false},
    };
    for (const Case& c : cases) {
        ScriptedResponder r;
        // Every case gets its own form, because a refused text keeps the focus in its box and
        // would disturb the next case.
        NewLoanFrm f;
        ASSERT_TRUE(showActive(f));
        typeTerms(f, "1000", "12", "12");
        // This is the known state before the bad entry: 1000 plus 12 % for one year. The balance
        // must still read the same after the refusal.
        ASSERT_EQ(f.fieldText("LoanBal"), "1,120.00");
        r.clear();
        QLineEdit* box = edit(f, c.field);
        typeAndTab(box, c.typed);
        // Exactly one message is expected. Putting the focus back into the box must not run the
        // check a second time.
        EXPECT_EQ(r.texts(), QStringList{c.message}) << c.field << " " << c.typed;
        EXPECT_EQ(r.lastTitle(), c.caption ? f.windowTitle() : QString("New Loan")) << c.field;
        EXPECT_EQ(box->text(), c.after) << c.field << " " << c.typed;
        EXPECT_EQ(focused(), box) << c.field << " " << c.typed;
        EXPECT_EQ(f.fieldText("LoanBal"), "1,120.00") << c.field << " " << c.typed;
        // The row that types into FirstPayment has changed that box itself, so the old 93.33 can
        // be expected in the other rows only.
        if (QString(c.field) != "FirstPayment") EXPECT_EQ(f.fieldText("FirstPayment"), "93.33") << c.field << " " << c.typed;
    }
}

// A rate above 100 % and an amount of billions are numbers like any other: taken, computed.
TEST_F(LoanTermsTest, ARateAbove100AndALargeAmountAreTaken)
{
    ScriptedResponder r;
    NewLoanFrm f;
    ASSERT_TRUE(showActive(f));
    typeTerms(f, "5000000000", "150", "12");
    EXPECT_TRUE(r.prompts().isEmpty()) << r.lastText().toStdString();
    EXPECT_EQ(f.fieldText("InsRate"), "150");
    // The interest is 5,000,000,000 × 150 % = 7,500,000,000 for the twelve months, which gives
    // 12,500,000,000.00. Such sums do not fit into 32 bits.
    EXPECT_EQ(f.fieldText("LoanBal"), "12,500,000,000.00");
    // The Tab was accepted: a refused term would have kept the focus.
    EXPECT_NE(focused(), edit(f, "LoanTerm"));
}

// The late interest rate is shown only: keys never reach it; the rate fills it when empty.
TEST_F(LoanTermsTest, TheLateInterestRateIsShownOnlyAndTakesTheRate)
{
    // A default from the settings could fill the box when the form opens, and the rate would then
    // not be taken over. So the setting is emptied before the form is built.
    Sys.DefaultLateCharge.clear();
    ScriptedResponder r;
    NewLoanFrm f;
    ASSERT_TRUE(showActive(f));
    QLineEdit* late = edit(f, "LateChargePerDay");
    EXPECT_FALSE(late->isEnabled());
    EXPECT_TRUE(late->styleSheet().contains("255, 192, 192")) << late->styleSheet().toStdString();
    late->setFocus();
    // The keys are sent straight to the box, past the focus, and a disabled box still ignores
    // them.
    QTest::keyClicks(late, "-5");
    EXPECT_EQ(late->text(), "");
    typeTerms(f, "1000", "12", "12");
    EXPECT_EQ(late->text(), "12");
    // New resets the form and opens other boxes again; this one has to stay locked.
    QTest::mouseClick(f.findChild<QPushButton*>("CmdNew"), Qt::LeftButton);
    EXPECT_FALSE(late->isEnabled());
    EXPECT_TRUE(r.prompts().isEmpty()) << r.lastText().toStdString();
}

TEST_F(LoanTermsTest, EachInputRecomputesTheInstalments)
{
    ScriptedResponder r;
    NewLoanFrm f;
    ASSERT_TRUE(showActive(f));
    EXPECT_EQ(f.fieldText("InsRate"), "18"); // Unsecured on a new loan
    // The interest is 120 for the year. 1,120 / 12 is 93.33 when rounded, and the last instalment
    // takes up the difference: 1,120.00 − 11 × 93.33 = 93.37.
    typeTerms(f, "1000", "12", "12");
    EXPECT_EQ(f.fieldText("LoanBal"), "1,120.00");
    EXPECT_EQ(f.fieldText("LoanBal2"), "1,120.00");
    EXPECT_EQ(f.fieldText("FirstPayment"), "93.33");
    EXPECT_EQ(f.fieldText("InstallmentAmt"), "93.33");
    EXPECT_EQ(f.fieldText("LastPayment"), "93.37");
    EXPECT_EQ(f.fieldText("LoanTerm3"), "12");
    EXPECT_EQ(f.fieldText("LoanTerm2"), "0");
    EXPECT_EQ(f.fieldText("LateChargePerDay"), "12"); // was empty: takes the rate

    // Amount: instalments and fees.
    Sys.AutoProcessingFeeRate = "1.5";
    Sys.AutoStampingFeeRate = "0.5";
    typeAndTab(edit(f, "LoanAmt"), "10000");
    EXPECT_EQ(f.fieldText("ProcessFee"), "150.00");
    EXPECT_EQ(f.fieldText("DepositAmt"), "50.00");
    EXPECT_EQ(f.fieldText("LoanBal"), "11,200.00");
    EXPECT_EQ(f.fieldText("FirstPayment"), "933.33");
    Sys.AutoProcessingFeeRate.clear();
    Sys.AutoStampingFeeRate.clear();

    // Loan type: 12 for Secured, 18 otherwise, and the instalments follow the rate.
    list(f, "LoanType")->setCurrentIndex(0);
    EXPECT_EQ(f.fieldText("InsRate"), "12");
    EXPECT_EQ(f.fieldText("LoanBal"), "11,200.00");
    list(f, "LoanType")->setCurrentIndex(1);
    EXPECT_EQ(f.fieldText("InsRate"), "18");
    EXPECT_EQ(f.fieldText("LoanBal"), "11,800.00");
    EXPECT_EQ(f.fieldText("FirstPayment"), "983.33");

    // Rate and term typed; a rate kept in LateChargePerDay once it holds one.
    typeAndTab(edit(f, "InsRate"), "12");
    EXPECT_EQ(f.fieldText("LateChargePerDay"), "12");
    // Two years at 12 % on 10,000 are 2,400. The term goes back to 12 afterwards, because the
    // steps that follow count with twelve instalments.
    typeAndTab(edit(f, "LoanTerm"), "24");
    EXPECT_EQ(f.fieldText("LoanBal"), "12,400.00");
    EXPECT_EQ(f.fieldText("LoanTerm3"), "24");
    typeAndTab(edit(f, "LoanTerm"), "12");

    // The instalment: typed 250 shows in InstallmentAmt key by key; leaving it sets the last.
    edit(f, "LoanBal")->setText("3000");
    QLineEdit* first = edit(f, "FirstPayment");
    first->setFocus();
    first->selectAll();
    QStringList seen;
    for (const char* k : {"2", "5", "0"}) {
        QTest::keyClicks(first, k);
        seen << f.fieldText("InstallmentAmt");
    }
    EXPECT_EQ(seen, (QStringList{"2", "25", "250"}));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(f.fieldText("LastPayment"), "250.00");
    // The last payment: the balance from the instalments.
    typeAndTab(edit(f, "LastPayment"), "300");
    // Eleven instalments of 250 and the last one of 300 make 3,050. The text has no separator or
    // decimals here, unlike the balance worked out from the terms, and the comparison is by text.
    EXPECT_EQ(f.fieldText("LoanBal"), "3050");

    // Scheme set by the screen: Flexi enables Special Schedule and takes the annuity.
    typeAndTab(edit(f, "LoanAmt"), "10000");
    list(f, "DragLoan")->setCurrentIndex(1);
    EXPECT_TRUE(f.findChild<QCheckBox*>("SpecialSch")->isEnabled());
    EXPECT_TRUE(edit(f, "LoanTerm3")->isEnabled());
    // At 1 % a month over twelve months, 10,000 × 0.01 / (1 − 1.01^−12) gives 888.49. The balance
    // is then the bare principal of 10000, as the interest is not added in advance, and the last
    // payment is 0.
    EXPECT_EQ(f.fieldText("InstallmentAmt"), "888.49");
    EXPECT_EQ(f.fieldText("FirstPayment"), "888.49");
    EXPECT_EQ(f.fieldText("LastPayment"), "0");
    EXPECT_EQ(f.fieldText("LoanBal"), "10000");
    // Interval of a Flexi Loan: the rate of one week.
    list(f, "LoanTypeID")->setCurrentIndex(list(f, "LoanTypeID")->findText("WEEK"));
    EXPECT_NE(f.fieldText("InstallmentAmt"), "888.49");
    list(f, "LoanTypeID")->setCurrentIndex(list(f, "LoanTypeID")->findText("MONTH"));
    // Returning to MONTH has to give the very same figure. The instalment is worked out from the
    // terms each time and not from the one shown before.
    EXPECT_EQ(f.fieldText("InstallmentAmt"), "888.49");
    // Back to Personal: Special Schedule off and locked, LoanTerm3 locked with the term.
    f.findChild<QCheckBox*>("SpecialSch")->setChecked(true);
    list(f, "DragLoan")->setCurrentIndex(0);
    EXPECT_FALSE(f.findChild<QCheckBox*>("SpecialSch")->isChecked());
    EXPECT_FALSE(f.findChild<QCheckBox*>("SpecialSch")->isEnabled());
    EXPECT_FALSE(edit(f, "LoanTerm3")->isEnabled());
    EXPECT_EQ(f.fieldText("LoanTerm3"), "12");
    EXPECT_EQ(f.fieldText("LoanBal"), "11,200.00");
    EXPECT_TRUE(r.prompts().isEmpty()) << r.texts().join("|").toStdString();
}

TEST_F(LoanTermsTest, OneInstalmentBalanceIsThatInstalment)
{
    ScriptedResponder r;
    NewLoanFrm f;
    ASSERT_TRUE(showActive(f));
    typeTerms(f, "1000", "12", "1");
    // One month at 12 % a year on 1,000 is 10. The first and the last payment are the same single
    // instalment, so the balance is 1,010 and not the sum of the two boxes.
    EXPECT_EQ(f.fieldText("LoanBal"), "1,010.00");
    EXPECT_EQ(f.fieldText("FirstPayment"), "1010");
    EXPECT_EQ(f.fieldText("LastPayment"), "1010");
    // The regular instalment differs from the first one: the balance stays the one instalment.
    edit(f, "InstallmentAmt")->setText("900");
    typeAndTab(edit(f, "LastPayment"), "1010");
    EXPECT_EQ(f.fieldText("LoanBal"), "1010");
}

TEST_F(LoanTermsTest, ButtonsAndTheirMessages)
{
    // Set before the form is built, as the test expects Command9 to be visible and Command8 hidden
    // from the start.
    Sys.CalcAmt = true;
    ScriptedResponder r;
    NewLoanFrm f;
    ASSERT_TRUE(showActive(f));
    EXPECT_TRUE(f.findChild<QPushButton*>("Command9")->isVisible());
    EXPECT_FALSE(f.findChild<QPushButton*>("Command8")->isVisibleTo(&f));
    // "Cal. Payment" with no amount says so; with the terms it computes and unticks New Schedule.
    QTest::mouseClick(f.findChild<QPushButton*>("Command3"), Qt::LeftButton);
    EXPECT_EQ(r.texts(), QStringList{"Loan Amount is required"});
    EXPECT_EQ(r.lastTitle(), "New Loan - Head Office");
    // The boxes are filled without being entered and left, so the field rules do not run and the
    // calculation is up to the button. New Schedule is ticked so that its unticking can be seen.
    edit(f, "LoanAmt")->setText("1000");
    edit(f, "InsRate")->setText("12");
    edit(f, "LoanTerm")->setText("12");
    edit(f, "LoanTerm2")->setText("0");
    f.findChild<QCheckBox*>("SchChanged")->setChecked(true);
    r.clear();
    QTest::mouseClick(f.findChild<QPushButton*>("Command3"), Qt::LeftButton);
    EXPECT_TRUE(r.prompts().isEmpty());
    EXPECT_EQ(f.fieldText("FirstPayment"), "93.33");
    EXPECT_FALSE(f.findChild<QCheckBox*>("SchChanged")->isChecked());
    // A term the field check refuses is not computed with, even by the button.
    edit(f, "LoanTerm")->setText("-12");
    QTest::mouseClick(f.findChild<QPushButton*>("Command3"), Qt::LeftButton);
    EXPECT_EQ(r.texts(), QStringList{"Invalid Loan Term Value"});
    // The first payment stays at 93.33 from the calculation before, which shows that the button
    // stopped at the refused term.
    EXPECT_EQ(f.fieldText("FirstPayment"), "93.33");
    // "Calc Amt": the amount from the instalments, and its fees.
    edit(f, "LoanTerm")->setText("12");
    edit(f, "LastPayment")->setText("93.37");
    Sys.AutoStampingFeeRate = "0.5";
    // The calculation runs backwards: 11 × 93.33 + 93.37 = 1,120.00, and divided by 1.12 this is
    // 1000. The fee follows from the amount found, 0.5 % of it being 5.00.
    QTest::mouseClick(f.findChild<QPushButton*>("Command9"), Qt::LeftButton);
    EXPECT_EQ(f.fieldText("LoanAmt"), "1000");
    EXPECT_EQ(f.fieldText("DepositAmt"), "5.00");
    Sys.AutoStampingFeeRate.clear();
    Sys.CalcAmt = false;
}

TEST_F(LoanTermsTest, FirstDueDateFollowsLoanDateAndInterval)
{
    ScriptedResponder r;
    NewLoanFrm f;
    ASSERT_TRUE(showActive(f));
    QComboBox* interval = list(f, "LoanTypeID");
    typeAndTab(edit(f, "TrxDate"), "15032024");
    EXPECT_EQ(f.fieldText("NextDueDate"), "15-04-2024"); // MONTH
    // Counted from 15-03-2024: seven days give the 22nd, fourteen the 29th, and a month the same
    // day in April. MONTH comes last, so that 15-04-2024 is the starting point for the next step.
    struct Case { const char* word; const char* due; } cases[] = {{"WEEK", "22-03-2024"}, {"14DAYS", "29-03-2024"},
                                                                   {"MONTH", "15-04-2024"}};
    for (const Case& c : cases) {
        interval->setCurrentIndex(interval->findText(c.word));
        EXPECT_EQ(f.fieldText("NextDueDate"), c.due) << c.word;
    }
    // Terms locked: the choice leaves the date alone.
    edit(f, "InstallmentAmt")->setEnabled(false);
    interval->setCurrentIndex(interval->findText("WEEK"));
    EXPECT_EQ(f.fieldText("NextDueDate"), "15-04-2024");
    edit(f, "InstallmentAmt")->setEnabled(true);
    // A date outside the calendar is refused and keeps the focus; nothing else changes.
    r.clear();
    // 31 February has the right form but is no day of the calendar. The first due date must not be
    // worked out from it.
    typeAndTab(edit(f, "TrxDate"), "31022024");
    EXPECT_EQ(r.texts(), QStringList{"Invalid date, Please check"});
    EXPECT_EQ(focused(), edit(f, "TrxDate"));
    EXPECT_EQ(f.fieldText("NextDueDate"), "15-04-2024");
    r.clear();
    typeAndTab(edit(f, "NextDueDate"), "30022024");
    EXPECT_EQ(r.texts(), QStringList{"Invalid Date format"});
    EXPECT_EQ(focused(), edit(f, "NextDueDate"));
    // The calendar button of the first due date: the picked date comes back into the box.
    auto previous = SetModalInterceptor([](QDialog&) -> std::optional<int> {
        HandOverText = "01-05-2024";
        return 1;
    });
    QTest::mouseClick(f.findChild<QPushButton*>("CalSearch2"), Qt::LeftButton);
    SetModalInterceptor(previous);
    EXPECT_EQ(f.fieldText("NextDueDate"), "01-05-2024");
}

TEST_F(LoanTermsTest, CollateralAndMiscFieldRules)
{
    Sys.LockAMLAReasonCode = true;
    ScriptedResponder r;
    NewLoanFrm f;
    ASSERT_TRUE(showActive(f));
    f.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(4);
    struct Case { const char* field; const char* typed; const char* after; const char* message; bool focusBack; };
    // Areas are rounded to whole numbers, so 12345.6 becomes 12,346, while amounts get two
    // decimals; separators that were typed are accepted. A bad date normally stays in the box with
    // the focus, but StampingDate is emptied and lets the focus go.
    const Case cases[] = {
        {"LandArea", "12345.6", "12,346", "", false},
        {"BuiltUpArea", "1,200", "1,200", "", false},
        {"ExpectRental", "1500", "1,500.00", "", false},
        {"ForceSalesAmt", "1,000.00", "1,000.00", "", false},
        {"SumInsured", "1000", "1,000.00", "", false},
        {"LandArea", "12a", "12a", "Invalid value", true},
        {"ExpectRental", "x", "x", "Invalid amount", true},
        {"SumInsured", "x", "x", "Invalid Amount", true},
        {"LeaseHoldExpDate", "05032030", "05-03-2030", "", false},
        {"LeaseHoldExpDate", "31022030", "31-02-2030", "Invalid date", true},
        {"ValuationDate", "31022030", "31-02-2030", "Invalid Date", true},
        {"StampingDate", "31022030", "", "Invalid date", false},
        {"StopInt", "31022030", "31-02-2030", "Invalid Date", true},
        {"NextCall", "31022030", "31-02-2030", "Invalid Date format, Please check!", true},
        {"OfferDays", "x", "x", "Invalid data", true},
        {"SalesmanComm", "x", "x", "Invalid amount, Please check", true},
    };
    for (const Case& c : cases) {
        QLineEdit* box = edit(f, c.field);
        r.clear();
        box->setFocus();
        // A box on a page that is not shown cannot take the focus, so its page has to come to the
        // front before typeAndTab enters it.
        if (!box->isVisible()) {
            // A box on another tab: show its tab first.
            auto* tabs = f.findChild<QTabWidget*>("SSTab1");
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(box)) tabs->setCurrentIndex(i);
        }
        typeAndTab(box, c.typed);
        EXPECT_EQ(f.fieldText(c.field), c.after) << c.field << " " << c.typed;
        EXPECT_EQ(r.texts(), *c.message ? QStringList{c.message} : QStringList{}) << c.field << " " << c.typed;
        if (*c.message) EXPECT_EQ(focused() == box, c.focusBack) << c.field;
        // A refused text would be checked again on leaving and would bring its message into the
        // next case. So the box is emptied first and then left with Tab.
        box->clear();
        if (focused() == box) QTest::keyClick(box, Qt::Key_Tab);
    }
    // Introducer: an empty name zeroes and locks the commission; a name unlocks it.
    edit(f, "Introducer")->setText("ALI");
    edit(f, "IntroducerAmt")->setText("50");
    // Emptying the name takes effect at once, without leaving the box. The 50 is lost: typing a
    // name later opens the amount again, but it starts from 0.
    edit(f, "Introducer")->clear();
    EXPECT_FALSE(edit(f, "IntroducerAmt")->isEnabled());
    EXPECT_EQ(f.fieldText("IntroducerAmt"), "0");
    QTest::keyClicks(edit(f, "Introducer"), "A");
    EXPECT_TRUE(edit(f, "IntroducerAmt")->isEnabled());
    EXPECT_EQ(f.fieldText("IntroducerAmt"), "0");
    // Backspace leaves the land status unchosen.
    QComboBox* land = list(f, "LandStatus");
    land->setCurrentIndex(0);
    QTest::keyClick(land, Qt::Key_Backspace);
    EXPECT_EQ(land->currentIndex(), -1);
    // A locked purpose code takes only an entry of its list.
    QComboBox* aml = list(f, "AMLACode");
    // The test supplies its own codes. P02 is expected at index 1, so the list has to be empty
    // before they are added.
    aml->addItems({"P01", "P02"});
    aml->setEnabled(true);
    // Free text can be entered only if the combo box is editable; otherwise the choice from the
    // list is all there is to check.
    if (aml->isEditable()) {
        aml->setEditText("ZZ");
        EXPECT_EQ(aml->currentText(), "");
    }
    aml->setCurrentIndex(1);
    EXPECT_EQ(aml->currentText(), "P02");
    Sys.LockAMLAReasonCode = false;
}

TEST_F(LoanTermsTest, CollateralValueAgainstLoanAmount)
{
    struct Case { int level; const char* value; const char* loan; QStringList messages; const char* after; bool focusBack; };
    const QString q = "Collateral value cannot less than loan amount, Authorise ?";
    // An equal value passes, and one cent less makes level 2 ask, while level 3 may go below
    // without a question. Without a loan amount there is nothing to compare with, so the value is
    // emptied again.
    const Case cases[] = {
        {2, "1000", "1000", {}, "1,000.00", false},
        {2, "999.99", "1000", {q}, "999.99", true},       // answered No
        {3, "999.99", "1000", {}, "999.99", false},
        {2, "500", "", {"Loan Amount is required"}, "", false},
        {2, "5x", "1000", {"Invalid Value"}, "5x", true},
    };
    for (const Case& c : cases) {
        ScriptedResponder r;
        NewLoanFrm f;
        ASSERT_TRUE(showActive(f));
        // The level is changed after the form has been built, so the check has to read it when the
        // box is left.
        CurrentUserLevel = c.level;
        if (*c.loan) typeAndTab(edit(f, "LoanAmt"), c.loan);
        auto* tabs = f.findChild<QTabWidget*>("SSTab1");
        QLineEdit* box = edit(f, "Memo4");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(box)) tabs->setCurrentIndex(i);
        r.clear();
        // The No is prepared for every case, though only the second row asks a question. It keeps
        // the low value in the box and brings the focus back.
        r.answer(MsgResNo);
        typeAndTab(box, c.value);
        EXPECT_EQ(r.texts(), c.messages) << c.level << " " << c.value;
        EXPECT_EQ(box->text(), c.after) << c.value;
        EXPECT_EQ(focused() == box, c.focusBack) << c.value;
    }
    CurrentUserLevel = 5;
}

TEST_F(LoanTermsTest, CustomerLookupAndBankDefaults)
{
    Exec("INSERT INTO BankMast (BankCode) VALUES ('MBB')");
    Exec("INSERT INTO BankMast (BankCode) VALUES ('CASH')");
    addCustomer("HQ0002", "HQ", "WONG MEI", "ACTIVE");
    addCustomer("HQ0003", "HQ", "BAD ONE", "BLACKLIST");
    // Only the later of the two loans gets a bank. If the form looked at HQ0002-001, the box would
    // not show MBB.
    addLoan("HQ0002-001", "HQ", "HQ0002", "ACTIVE", "");
    addLoan("HQ0002-002", "HQ", "HQ0002", "ACTIVE", "");
    Exec("UPDATE LoanMast SET Bank = 'MBB', BankBranch = 'KL' WHERE LoanID = 'HQ0002-002'");
    // The customer from the set-up is removed, so that the form opens without one and the lookup
    // starts from the typed code.
    HandOverCustID.clear();
    ScriptedResponder r;
    NewLoanFrm f;
    ASSERT_TRUE(showActive(f));
    QLineEdit* cust = edit(f, "CustID");
    struct Case { const char* typed; const char* code; const char* name; const char* bank; const char* branch; QStringList messages; };
    const Case cases[] = {
        {"hq0002", "HQ0002", "WONG MEI", "MBB", "KL", {}},  // latest other loan, upper-cased
        {"HQ0001", "HQ0001", "TAN AH KOW", "CASH", "", {}}, // its loan has no bank
        {"NOBODY", "", "", "", "", {"Customer ID NOBODY not found"}},
        {"HQ0003", "", "", "", "", {"No loan for BLACKLIST customer"}},
    };
    for (const Case& c : cases) {
        // New empties the form before each case. A bank filled in by the previous customer would
        // otherwise count as already chosen and be kept.
        QTest::mouseClick(f.findChild<QPushButton*>("CmdNew"), Qt::LeftButton);
        r.clear();
        typeAndTab(cust, c.typed);
        EXPECT_EQ(r.texts(), c.messages) << c.typed;
        EXPECT_EQ(f.fieldText("CustID"), c.code) << c.typed;
        EXPECT_EQ(f.fieldText("CustName"), c.name) << c.typed;
        // A row without a code is a refusal: the code and the name are emptied and the focus
        // returns to the customer box.
        if (*c.code) {
            EXPECT_EQ(f.fieldText("Bank"), c.bank) << c.typed;
            EXPECT_EQ(f.fieldText("BankBranch"), c.branch) << c.typed;
            EXPECT_NE(focused(), cust) << c.typed;
        } else {
            EXPECT_EQ(focused(), cust) << c.typed;
        }
    }
    // A bank already chosen is kept.
    QTest::mouseClick(f.findChild<QPushButton*>("CmdNew"), Qt::LeftButton);
    // CASH is chosen before the customer is entered. The latest loan of HQ0002 would bring MBB, so
    // CASH can remain only if the choice is respected.
    list(f, "Bank")->setCurrentIndex(list(f, "Bank")->findText("CASH"));
    typeAndTab(cust, "HQ0002");
    EXPECT_EQ(f.fieldText("Bank"), "CASH");
}

TEST_F(LoanTermsTest, ChineseMessagesAndTermsTabScreenshots)
{
    SetLanguage(true);
    ScriptedResponder r;
    NewLoanFrm f;
    ASSERT_TRUE(showActive(f));
    typeAndTab(edit(f, "LoanAmt"), "abc");
    EXPECT_EQ(r.texts(), QStringList{QString::fromUtf8("贷款数额不正确")});
    // Only the beginning of the caption is compared, which leaves room for whatever follows it,
    // such as a shortcut letter.
    EXPECT_TRUE(f.findChild<QPushButton*>("Command3")->text().startsWith(QString::fromUtf8("计算供款")));
    SetLanguage(false);
    if (const QString dir = qEnvironmentVariable("KESTREL_SCREENSHOT_DIR"); !dir.isEmpty()) {
        for (bool zh : {false, true}) {
            SetLanguage(zh);
            // Each picture needs a new form, built after the language was set. The responder is
            // there for messages that may come up while it opens; they are not checked.
            ScriptedResponder quiet;
            NewLoanFrm s;
            s.resize(1100, 720);
            s.show();
            s.grab().save(QDir(dir).filePath(QStringLiteral("loanterms_%1.png").arg(zh ? "zh" : "en")));
        }
        SetLanguage(false);
    }
}
