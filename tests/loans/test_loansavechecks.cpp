// The save command's instalment-total and AML/CFT threshold checks, and the delete giving
// back the application its loan had taken.
#include "loanfixture.h"
#include "support/screens.h"
#include "loans/parties/appimport.h"
#include "loans/record/loanload.h"
#include "loans/record/loansave.h"
#include "loans/record/ui/NewLoanFrm.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>


// Runs the checks a loan save makes before it writes, first as plain functions fed from tables of
// cases, then through the edit form on a prepared loan. The table tests need no loan record: each
// row gives the inputs and the expected message, with a separate flag where the check can also
// block the save. The form tests set the hand-over globals in the fixture, open the form, queue
// replies to its prompts and press Save, so the order of the prompts shows how far the save got.
// The last test works on the database alone and follows an application's loan mark through a
// refused and a successful delete.
TEST(LoanRateFloor, RefusedBelowAdminAskedFromAdmin)
{
    ResetProcessValues();
    Sys.LowInt = "1.5";
    // A message and a refusal are separate results: level 3 gets both for 1.49 under a floor of
    // 1.5, while level 4 gets the same message with refused false, which leaves the decision to
    // the user.
    struct Case { int level; bool newLoan; const char* scheme; const char* rate; bool message, refused; } cases[] = {
        {3, true, "1", "1.49", true, true},    // a Flexi Loan below the floor
        {4, true, "1", "1.49", true, false},   // Admin and above are asked
        {5, true, "1", "0", true, false},
        {3, true, "1", "1.5", false, false},   // at the floor passes
        {3, true, "0", "1", false, false},     // a Personal Loan has no floor
        {3, false, "1", "1", false, false},    // an edit is not checked again
    };
    for (const auto& c : cases) {
        CurrentUserLevel = c.level;
        const LoanFields f{{"DragLoan", c.scheme}, {"InsRate", c.rate}};
        const LoanRateFloorCheck r = CheckLoanRateFloor(f, c.newLoan);
        EXPECT_EQ(!r.message.isEmpty(), c.message) << c.level << " " << c.rate;
        EXPECT_EQ(r.refused, c.refused) << c.level << " " << c.rate;
        // The message quotes the floor at two decimals, so 1.5 reads 1.50; the rate that was
        // entered does not appear in it.
        if (c.message) EXPECT_EQ(r.message, "Interest rate cannot lower than 1.50");
    }
    ResetProcessValues();
}

// The total is the first payment, the middle instalments and the last payment. Over 12 months
// 93.33 + 10 x 93.33 + 93.37 = 1,120.00 equals 1,000.00 plus 120.00 of interest and passes; a
// middle instalment of 93.34 adds ten cents and warns. With one or two instalments the middle
// amount is ignored, which the 999 and 9999 rows prove.
TEST(LoanInstalmentTotal, WarnsOnlyAboveLoanPlusFlatInterest)
{
    // 1,000.00 at 12 per cent: 10.00 of interest a month.
    struct Case { const char* term; const char* first; const char* inst; const char* last; const char* warning; } cases[] = {
        {"12", "93.33", "93.33", "93.37", ""},  // 1,120.00: equal passes
        {"12", "93.33", "93.34", "93.37", "Total installment (1,120.10) more than Loan amount + Interest (1,120.00)"},
        {"1", "1010.00", "999", "999", ""},     // one instalment: the first alone
        {"1", "1010.01", "0", "0", "Total installment (1,010.01) more than Loan amount + Interest (1,010.00)"},
        {"2", "510.00", "9999", "510.00", ""},  // two: first and last
        {"2", "510.00", "0", "510.01", "Total installment (1,020.01) more than Loan amount + Interest (1,020.00)"},
    };
    for (const auto& c : cases) {
        // LoanTerm2 stays at 6 throughout while the expected totals follow LoanTerm alone.
        const LoanFields f{{"LoanAmt", "1,000.00"}, {"InsRate", "12"},   {"LoanTerm", c.term}, {"LoanTerm2", "6"},
                           {"FirstPayment", c.first}, {"InstallmentAmt", c.inst}, {"LastPayment", c.last}};
        const QString w = LoanInstalmentTotalWarning(f);
        if (!*c.warning) EXPECT_EQ(w, "") << c.term << " " << c.first;
        else EXPECT_EQ(w, QString::fromLatin1(c.warning) + "\r\n\r\nStill Proceed ?") << c.term << " " << c.first;
    }
}

// The rows fix the precedence. An amount equal to the limit passes, and so does a code already
// given, without being echoed in purpose. Above the limit with no code, a warn-only company gets
// the message and no stop even when an automatic purpose exists; otherwise the automatic purpose
// is returned silently, and the save stops only when there is none.
TEST(LoanAmlaThreshold, OutcomeByCompanyCodeAndAutomaticPurpose)
{
    // Both amounts are reformatted for display, so an input of 5000.01 must come out as
    // RM5,000.01.
    const QString head = "AML/CFT Alert!\nLoan Amount RM5,000.01 more than BNM Cash Threshold Amount RM5,000.00\n";
    const Money limit = *Money::parse("5000");
    struct Case { const char* amt; const char* code; bool warnOnly; const char* autoPurpose; QString message; bool stop; const char* purpose; };
    const Case cases[] = {
        {"5,000.00", "", false, "", "", false, ""},
        {"5,000.00", "", true, "", "", false, ""},
        {"5000.01", "", true, "P1", head + "Please fill CDD Manually", false, ""},
        {"5000.01", "", false, "", head + "Please fill in the the Loan Purpose", true, ""},
        {"5000.01", "", false, "P1", "", false, "P1"},
        {"5000.01", "CASH SALE", false, "", "", false, ""},
    };
    for (const auto& c : cases) {
        const LoanAmlaCheck a = CheckLoanAmlaThreshold(c.amt, c.code, limit, c.warnOnly, c.autoPurpose);
        EXPECT_EQ(a.message, c.message) << c.amt << " " << c.code << " " << c.warnOnly;
        EXPECT_EQ(a.stop, c.stop) << c.amt << " " << c.code;
        EXPECT_EQ(a.purpose, c.purpose) << c.amt << " " << c.code;
    }
}

// The instalments set here tally exactly: interest is 900.00, 5,900.00 / 12 rounds to 491.67, and
// the last payment of 491.63 takes up the rounding (11 x 491.67 + 491.63 = 5,900.00). An untouched
// loan therefore raises no total warning, and a test that wants one has to change an amount.
class LoanSaveChecks : public LoanTest {
protected:
    void SetUp() override
    {
        LoanTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this check the statements below would still run.
        if (IsSkipped() || HasFatalFailure()) return;
        // HQ0001-001 complete enough to pass the required fields: 5,000.00 at 18 per cent over 12 months.
        Exec("UPDATE LoanMast SET NextDueDate = '2024-04-01', FirstPayment = 491.67, InstallmentAmt = 491.67, "
             "LastPayment = 491.63, LateChargePerDay = 18, LoanTerm2 = 0, IntType = '$'");
        // The form takes no arguments, so these globals must be in place before a test constructs
        // it.
        UserAllowEdit = true;
        HandOverText = "Edit Loan";
        HandOverLoanID = "HQ0001-001";
    }
    static void clickSave(NewLoanFrm& f) { QTest::mouseClick(f.findChild<QPushButton*>("SaveCmd"), Qt::LeftButton); }
};

TEST_F(LoanSaveChecks, InstalmentsAboveLoanPlusInterestAskBeforeTheSave)
{
    // 491.67 + 10 x 500.00 + 491.63 = 5,983.30, which is 83.30 over the 5,900.00 allowed.
    Exec("UPDATE LoanMast SET InstallmentAmt = 500 WHERE LoanID = 'HQ0001-001'");
    ScriptedResponder r;
    NewLoanFrm f;
    // Drops whatever was prompted while the form loaded, so the counts below cover the click
    // alone.
    r.clear();
    // No to the warning must end the save there: a single prompt, and no confirmation after it.
    r.answer(MsgResNo);
    clickSave(f);
    ASSERT_EQ(r.texts().size(), 1) << r.texts().join("|").toStdString();
    EXPECT_EQ(r.lastText(), "Total installment (5,983.30) more than Loan amount + Interest (5,900.00)\r\n\r\nStill Proceed ?");
    EXPECT_EQ(r.lastTitle(), f.windowTitle());
    r.clear();
    // Yes to the warning leads on to the ordinary confirmation, and No to that ends the save. The
    // same form is used again, so declining once must leave it able to save.
    r.answer(MsgResYes);
    r.answer(MsgResNo);
    clickSave(f);
    ASSERT_EQ(r.texts().size(), 2);
    EXPECT_EQ(r.lastText(), "Confirm to save ?");
}

// Loading a loan shows the AML/CFT tab of a company that has AML/CFT on, and hides it for
// one that has it off, so the save's threshold check applies without choosing the company again.
TEST_F(LoanSaveChecks, LoadedLoanShowsItsCompanysAmlaTab)
{
    // The system-wide switch stays on in both rounds, leaving the company's own flag as the only
    // thing that changes.
    Sys.AMLA = true;
    for (const char* on : {"1", "0"}) {
        Exec("UPDATE CompMast SET AMLA = ?, AMLALoan = 3000, AMLAWarning = '0' WHERE CompCode = 'HQ'", {QString::fromLatin1(on)});
        ScriptedResponder r;
        NewLoanFrm f;
        ASSERT_TRUE(showActive(f));
        ASSERT_EQ(f.findChild<QComboBox*>("CompCode")->currentText(), "HQ");
        EXPECT_EQ(f.findChild<QTabWidget*>("SSTab1")->isTabVisible(9), *on == '1') << on;
    }
}

// The company's threshold on a loaded loan of 5,000.00: the purpose tab and its focus, the
// automatic purpose, the warning-only company, and an amount at the threshold.
TEST_F(LoanSaveChecks, AmlaThresholdOfTheCompany)
{
    Sys.AMLA = true;
    struct Case { const char* limit; const char* warnOnly; const char* autoPurpose; const char* ending; bool stops; const char* code; };
    const Case cases[] = {
        {"3000", "0", "", "Please fill in the the Loan Purpose", true, ""},
        {"3000", "0", "PERSONAL USE", "", false, "PERSONAL USE"},
        {"3000", "1", "", "Please fill CDD Manually", false, ""},
        {"5000", "0", "", "", false, ""},
    };
    for (const auto& c : cases) {
        Exec("UPDATE CompMast SET AMLA = '1', AMLALoan = ?, AMLAWarning = ? WHERE CompCode = 'HQ'",
             {QString::fromLatin1(c.limit), QString::fromLatin1(c.warnOnly)});
        Sys.AutoLoanPurpose = QString::fromLatin1(c.autoPurpose);
        ScriptedResponder r;
        NewLoanFrm f;
        // The window has to be active, because QApplication::focusWidget() is checked below and
        // reports nothing for an inactive application.
        ASSERT_TRUE(showActive(f));
        auto* comp = f.findChild<QComboBox*>("CompCode");
        auto* tabs = f.findChild<QTabWidget*>("SSTab1");
        // Choosing the company again loads its AML/CFT values and shows their tab.
        comp->setCurrentIndex(comp->findText("BR"));
        // Going to BR and back is needed because setting a combo box to the index it already has
        // emits no change signal.
        comp->setCurrentIndex(comp->findText("HQ"));
        ASSERT_EQ(comp->currentText(), "HQ");
        ASSERT_TRUE(tabs->isTabVisible(9)) << c.limit;
        r.clear();
        // Ok is meant for the alert and No for the confirmation after it. A case that stops, or
        // that raises no alert, shows only one prompt.
        r.answer(MsgResOk);
        r.answer(MsgResNo);
        clickSave(f);
        QStringList texts = r.texts();
        // Taking the alert off the list leaves only what followed it, so the checks below read the
        // same with or without an alert.
        if (*c.ending) {
            ASSERT_GE(texts.size(), 1);
            EXPECT_EQ(texts.takeFirst(), "AML/CFT Alert!\nLoan Amount RM5,000.00 more than BNM Cash Threshold Amount RM3,000.00\n" +
                                             QString::fromLatin1(c.ending));
            EXPECT_EQ(r.prompts().first().title, "AML/CFT Alert");
        }
        // A stop must show no further prompt and must leave the user on the AML/CFT page with the
        // cursor in the purpose box.
        if (c.stops) {
            EXPECT_TRUE(texts.isEmpty()) << texts.join("|").toStdString();
            EXPECT_EQ(tabs->currentIndex(), 9);
            EXPECT_EQ(QApplication::focusWidget(), f.findChild<QComboBox*>("AMLACode"));
        } else {
            EXPECT_EQ(texts, QStringList{"Confirm to save ?"}) << c.limit << " " << c.autoPurpose;
        }
        // The automatic purpose is put into the field before the confirmation, so it is there
        // although the save was then declined.
        EXPECT_EQ(f.fieldText("AMLACode"), c.code);
    }
}

TEST_F(LoanSaveChecks, DeleteGivesTheApplicationBack)
{
    // A1 points at the loan to be deleted and A2 at another loan of the same customer, so clearing
    // marks by customer instead of by loan would show up in A2.
    Exec("INSERT INTO AppMast (AppID, LoanID, CustID) VALUES ('A1', 'HQ0001-001', 'HQ0001')");
    Exec("INSERT INTO AppMast (AppID, LoanID, CustID) VALUES ('A2', 'BR0001-001', 'HQ0001')");
    const LoanDeleteAudit audit{"HQ", "5,000.00", "0.00", "01-03-2024"};
    // A delete refused inside its transaction keeps the mark.
    Exec("INSERT INTO PaymentMast (PayID, LoanID, PayAmt) VALUES ('P1', 'HQ0001-001', 10)");
    // One payment now exists: the call that passes 0 is refused, and the later one that passes 1
    // goes through.
    EXPECT_FALSE(DeleteLoanRecord("HQ0001-001", 0, LoanMode::Delete, audit).ok);
    EXPECT_EQ(value("SELECT LoanID FROM AppMast WHERE AppID = 'A1'"), "HQ0001-001");
    ASSERT_TRUE(DeleteLoanRecord("HQ0001-001", 1, LoanMode::Delete, audit).ok);
    // COALESCE makes a NULL mark and an empty one compare alike; either counts as given back.
    EXPECT_EQ(value("SELECT COALESCE(LoanID, '') FROM AppMast WHERE AppID = 'A1'"), "");
    EXPECT_EQ(value("SELECT LoanID FROM AppMast WHERE AppID = 'A2'"), "BR0001-001");
    // The application is free for the next loan.
    Transaction tx;
    EXPECT_TRUE(MarkApplicationForLoan("A1", "HQ0001-002").ok);
}
