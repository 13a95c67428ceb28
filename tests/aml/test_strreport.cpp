// The suspicious transaction report: prefill, save and link to the loan or payment, the
// failures that must leave nothing behind, the field checks and the print.
#include "aml/strreport.h"
#include "aml/ui/AMLAFrm.h"
#include "aml/ui/menus.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "customers/ui/NewCustFrm.h"
#include "loans/loanfixture.h"
#include "loans/parties/ui/LoanPartiesPart.h"
#include "loans/record/ui/NewLoanFrm.h"
#include "lookup/ui/PopupFrm.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {
class StrTest : public LoanTest {
protected:
    void SetUp() override
    {
        LoanTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // CustAdd2 is empty between two filled address lines, so the prefill test can show that no
        // blank line is left for it.
        Exec("UPDATE CustMast SET CustNIC = '800101-14-5678', CustOIC = 'A1', CustOthIC = '', CustAdd1 = 'NO 1 JALAN A', "
             "CustAdd2 = '', CustAdd3 = 'TAMAN B', CustPostCode = '43000', CustCity = 'KAJANG', CustState = 'SELANGOR', "
             "CustTel1 = '03-1', CustTel2 = '03-2', CustFax = '03-3', CustHP1 = '012', CustGender = '', "
             "MaritalStatus = 'WIDOW', CustComp = 'ACME', CustCompPos = 'CLERK', CustCompBiz = 'TRADING', "
             "CustSpouseName = 'LATE MR TAN', CustSpouseNIC = '790101-14-1111', CustSpouseOIC = '' WHERE CustID = 'HQ0001'");
        // The loan and the payment below start with no reference, so one found later was written
        // by the test or by the save it runs.
        Exec("UPDATE LoanMast SET AMLAID = ''");
        Exec("INSERT INTO PaymentMast (PayID, LoanID, PayAmt, AMLAID) VALUES ('HQ0001-001-001', 'HQ0001-001', 100, '')");
        ResetHandOver();
    }
    void TearDown() override
    {
        ResetHandOver();
        LoanTest::TearDown();
    }
    // Opened as the loan screen opens it.
    static StrOpening fromLoan(const char* loan, const char* ref = "")
    {
        // The fields go by position: customer, report reference, loan, payment. The reference
        // comes before the loan here, the reverse of this helper's parameters. An empty loan opens
        // the report with nothing to link.
        return {QStringLiteral("HQ0001"), QString::fromLatin1(ref), QString::fromLatin1(loan), QString()};
    }
    // The answer is queued first because the question is asked while the click is being handled.
    // When mouseClick returns, the save has succeeded or failed and its messages can be read. The
    // closing message needs no queued answer.
    static void save(AMLAFrm& f, ScriptedResponder& r)
    {
        r.answer(MsgResYes);
        QTest::mouseClick(f.findChild<QPushButton*>("SaveCmd"), Qt::LeftButton);
    }
    // These helpers read the tables and not the form, so they show what was really stored.
    static QString loanRef() { return QueryValue("SELECT AMLAID FROM LoanMast WHERE LoanID = 'HQ0001-001'"); }
    static QString payRef() { return QueryValue("SELECT AMLAID FROM PaymentMast WHERE PayID = 'HQ0001-001-001'"); }
    static int reports() { return QueryValue("SELECT COUNT(*) FROM AMLATrans").toInt(); }
};
}

TEST_F(StrTest, OpeningWithoutAReportPrefillsTheCustomer)
{
    ScriptedResponder r;
    AMLAFrm f(fromLoan("HQ0001-001"));
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join(" | ").toStdString();
    EXPECT_EQ(f.windowTitle(), "AML/CFT");
    EXPECT_EQ(f.findChild<QTabWidget*>("SSTab1")->currentIndex(), 0);
    EXPECT_EQ(f.fieldText("TrxID"), "");
    EXPECT_EQ(f.fieldText("TrxDate"), ServerToday().toString("dd-MM-yyyy"));
    EXPECT_EQ(f.fieldText("CompCode"), "HQ");
    EXPECT_EQ(f.fieldText("UserID"), "ADM1");
    EXPECT_EQ(f.fieldText("Name1"), "TAN AH KOW");
    EXPECT_EQ(f.fieldText("NRIC"), "800101-14-5678");
    // The address is built from CustAdd1, CustAdd3, postcode and city on one line, then the state,
    // joined by CR LF.
    EXPECT_EQ(f.fieldText("Add1"), "NO 1 JALAN A\r\nTAMAN B\r\n43000 KAJANG\r\nSELANGOR");
    EXPECT_EQ(f.fieldText("Gender"), "");
    EXPECT_EQ(f.fieldText("Fax"), "03-3");
    // The job detail comes from CustCompBiz, not from the position "CLERK".
    EXPECT_EQ(f.fieldText("JobDetail"), "TRADING");
    EXPECT_EQ(f.fieldText("SpouseNIC"), "790101-14-1111");
    // These boxes stay empty on a new report. CustID is among them, although the form was opened
    // for customer HQ0001.
    for (const char* empty : {"Nationality", "Name2", "Add2", "CustID", "TransType", "TransDate", "TransAmt", "SuspiciousWork", "CrimeDesc"})
        EXPECT_EQ(f.fieldText(empty), "") << empty;
    // A widowed customer is offered: the list holds the customer screen's value.
    auto* marital = f.findChild<QComboBox*>("MaritalStatus");
    EXPECT_EQ(marital->currentText(), "WIDOW");
    // The index is checked as well as the text, which shows that the value is an entry of the list
    // at its expected place.
    EXPECT_EQ(marital->currentIndex(), StrMaritalStatusEntries().indexOf("WIDOW"));
}

// The STR screen's marital list and the customer screen's are one set of values.
TEST_F(StrTest, MaritalStatusListsAgree)
{
    ScriptedResponder r;
    HandOverText = "New Customer";
    NewCustFrm c;
    auto* cust = c.findChild<QComboBox*>("MaritalStatus");
    ASSERT_NE(cust, nullptr);
    QStringList custEntries;
    for (int i = 0; i < cust->count(); ++i) custEntries << cust->itemText(i);
    // The comparison covers order as well as content, so an entry added or moved in one list alone
    // fails here.
    EXPECT_EQ(custEntries, StrMaritalStatusEntries());
    AMLAFrm f(fromLoan(""));
    auto* str = f.findChild<QComboBox*>("MaritalStatus");
    QStringList strEntries;
    for (int i = 0; i < str->count(); ++i) strEntries << str->itemText(i);
    EXPECT_EQ(strEntries, custEntries);
}

// The first report of a company gets its code, #STR and 0001; the loan's AMLAID holds it
// and the opener gets it back; Clear and Save give the next number, linked again.
TEST_F(StrTest, SaveOfANewReportLinksTheLoan)
{
    ScriptedResponder r;
    AMLAFrm f(fromLoan("HQ0001-001"));
    save(f, r);
    EXPECT_EQ(r.texts(), QStringList({"Confirm to save ?", "Record saved"}));
    EXPECT_EQ(r.lastTitle(), "AML/CFT");
    EXPECT_EQ(f.fieldText("TrxID"), "HQ#STR0001");
    EXPECT_EQ(f.linkedId(), "HQ#STR0001");
    EXPECT_EQ(loanRef(), "HQ#STR0001");
    EXPECT_EQ(payRef(), "");
    EXPECT_EQ(QueryValue("SELECT Name1 FROM AMLATrans WHERE TrxID = 'HQ#STR0001'"), "TAN AH KOW");
    EXPECT_EQ(QueryValue("SELECT MaritalStatus FROM AMLATrans WHERE TrxID = 'HQ#STR0001'"), "WIDOW");
    // The amount was left empty and shows as 0.00 once saved, while an empty date stays empty.
    EXPECT_EQ(f.fieldText("TransAmt"), "0.00");
    EXPECT_EQ(f.fieldText("TransDate"), "");
    EXPECT_EQ(f.fieldText("Add1"), "NO 1 JALAN A\r\nTAMAN B\r\n43000 KAJANG\r\nSELANGOR");

    r.clear();
    // Clear removes the number and the customer's values but keeps the company code, which the
    // next number starts with.
    QTest::mouseClick(f.findChild<QPushButton*>("CmdClear"), Qt::LeftButton);
    EXPECT_EQ(f.fieldText("TrxID"), "");
    EXPECT_EQ(f.fieldText("Name1"), "");
    EXPECT_EQ(f.fieldText("CompCode"), "HQ");
    f.setFieldText("Name1", "SOMEONE ELSE");
    f.setFieldText("TransAmt", "1,234.50");
    f.setFieldText("TransDate", "05-03-2024");
    save(f, r);
    // With the number box empty, the second save adds a report instead of updating the first. The
    // loan's link moves to HQ#STR0002, and the first report stays in the table, which makes two.
    EXPECT_EQ(f.linkedId(), "HQ#STR0002");
    EXPECT_EQ(loanRef(), "HQ#STR0002");
    EXPECT_EQ(f.fieldText("TransAmt"), "1,234.50");
    EXPECT_EQ(f.fieldText("TransDate"), "05-03-2024");
    EXPECT_EQ(reports(), 2);
}

// From the payment screen the payment takes the reference and no loan is touched; the
// built-in administrator's reports carry no company code.
TEST_F(StrTest, SaveLinksThePaymentAndAdministratorReportsHaveNoCode)
{
    ScriptedResponder r;
    // The code is cleared before the form is built, because the form takes its company code when
    // it opens. The number then starts directly with #STR.
    CurrentCompCode.clear();
    AMLAFrm f(StrOpening{QStringLiteral("HQ0001"), QString(), QString(), QStringLiteral("HQ0001-001-001")});
    EXPECT_EQ(f.fieldText("CompCode"), "");
    save(f, r);
    EXPECT_EQ(r.lastText(), "Record saved");
    EXPECT_EQ(f.linkedId(), "#STR0001");
    EXPECT_EQ(payRef(), "#STR0001");
    EXPECT_EQ(loanRef(), "");
    EXPECT_EQ(QueryValue("SELECT CompCode FROM AMLATrans WHERE TrxID = '#STR0001'"), "");
}

// A stored report opened from its loan: Save updates it and links the loan; a reference
// whose report is missing is said so and a Save stores nothing under it.
TEST_F(StrTest, StoredReportIsUpdatedAndAMissingOneIsNotSavedUnderItsReference)
{
    {
        // This first report is saved without a loan, so the loan's AMLAID is still empty and the
        // link checked further down can come just from the update. The block also destroys this
        // form and its responder before the next ones are made.
        ScriptedResponder r;
        AMLAFrm f(fromLoan(""));
        save(f, r);
        ASSERT_EQ(f.fieldText("TrxID"), "HQ#STR0001");
    }
    ScriptedResponder r;
    AMLAFrm f(fromLoan("HQ0001-001", "HQ#STR0001"));
    EXPECT_TRUE(r.texts().isEmpty());
    EXPECT_EQ(f.fieldText("Name1"), "TAN AH KOW");
    f.setFieldText("Name2", "AH KOW");
    save(f, r);
    EXPECT_EQ(r.lastText(), "Record saved");
    EXPECT_EQ(QueryValue("SELECT Name2 FROM AMLATrans WHERE TrxID = 'HQ#STR0001'"), "AH KOW");
    EXPECT_EQ(loanRef(), "HQ#STR0001");
    EXPECT_EQ(f.linkedId(), "HQ#STR0001");
    // Still one row: a form opened on a stored reference updates that report.
    EXPECT_EQ(reports(), 1);

    r.clear();
    AMLAFrm missing(fromLoan("HQ0001-001", "HQ#STR0099"));
    // The message appears on opening, before any save. The form still opens, with the missing
    // reference in its number box and no customer values filled in.
    EXPECT_EQ(r.texts(), QStringList{"Record not found"});
    EXPECT_EQ(missing.fieldText("TrxID"), "HQ#STR0099");
    EXPECT_EQ(missing.fieldText("Name1"), "");
    r.clear();
    save(missing, r);
    // The save fails after the confirmation. It neither creates HQ#STR0099 nor touches the loan,
    // which keeps its link to HQ#STR0001.
    ASSERT_EQ(r.texts().size(), 2) << r.texts().join(" | ").toStdString();
    EXPECT_TRUE(r.lastText().startsWith("an error occur during saving of record\n")) << r.lastText().toStdString();
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(loanRef(), "HQ#STR0001");
    EXPECT_EQ(missing.linkedId(), "HQ#STR0099");
}

// Each failure rolls the whole save back: no report row, no counter step, no link, the
// opener's reference and the screen's as they were, the typed text kept.
TEST_F(StrTest, FailedSaveLeavesNoReferenceBehind)
{
    // damage breaks the database after the form has opened and repair restores it after the save;
    // cases that fail on a typed value or an unknown ID leave both empty.
    struct Case {
        const char* what;
        std::function<void()> damage, repair;
        const char* loan;
        const char* pay;
        const char* box;    // a box given a value its column cannot take
        QString typed;
    };
    // The cases stop the save at different points: a renamed column or table makes the database
    // refuse a statement, a typed value doesn't fit its column, or the loan or payment doesn't
    // exist. The two payment cases also name a valid loan, so the empty loanRef() checked for them
    // shows that no link to the loan is left when the payment part fails.
    const Case cases[] = {
        {"insert refused", [] { Exec("ALTER TABLE AMLATrans RENAME COLUMN CrimeEnv TO CrimeEnvGone"); },
         [] { Exec("ALTER TABLE AMLATrans RENAME COLUMN CrimeEnvGone TO CrimeEnv"); }, "HQ0001-001", "", "", ""},
        {"grounds too long", [] {}, [] {}, "HQ0001-001", "", "SuspiciousWork", QString(101, QLatin1Char('g'))},
        {"amount not a number", [] {}, [] {}, "HQ0001-001", "", "TransAmt", "12a"},
        {"date not a date", [] {}, [] {}, "HQ0001-001", "", "TransDate", "31-02-2024"},
        {"date after 2100", [] {}, [] {}, "HQ0001-001", "", "TransDate", "01-01-2101"},
        {"loan not found", [] {}, [] {}, "HQ0001-999", "", "", ""},
        {"payment not found", [] {}, [] {}, "HQ0001-001", "HQ0001-001-999", "", ""},
        {"payment link refused", [] { Exec("ALTER TABLE PaymentMast RENAME TO PaymentMastGone"); },
         [] { Exec("ALTER TABLE PaymentMastGone RENAME TO PaymentMast"); }, "HQ0001-001", "HQ0001-001-001", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedResponder r;
        StrOpening opening = fromLoan(c.loan, "");
        opening.payId = QString::fromLatin1(c.pay);
        AMLAFrm f(opening);
        f.setFieldText("Name2", "TYPED");
        // An empty box name means that no value is changed for this case.
        if (*c.box) f.setFieldText(QString::fromLatin1(c.box), c.typed);
        c.damage();
        save(f, r);
        // The repair must come before the checks: payRef() reads PaymentMast, and a failing ASSERT
        // would leave the test with the table still renamed.
        c.repair();
        ASSERT_EQ(r.texts().size(), 2) << r.texts().join(" | ").toStdString();
        EXPECT_TRUE(r.lastText().startsWith("an error occur during saving of record\n")) << r.lastText().toStdString();
        EXPECT_EQ(r.lastTitle(), "AML/CFT");
        EXPECT_EQ(reports(), 0);
        EXPECT_EQ(f.fieldText("TrxID"), "");
        // The opener would read an empty reference here, so it can't store a number that has no
        // report.
        EXPECT_EQ(f.linkedId(), "");
        EXPECT_EQ(f.fieldText("Name2"), "TYPED");
        EXPECT_EQ(loanRef(), "");
        EXPECT_EQ(payRef(), "");
    }
    // The number was given back each time.
    ScriptedResponder r;
    // After eight failed saves the first good one still gets 0001. A counter step left behind by
    // any of them would give a higher number.
    AMLAFrm f(fromLoan("HQ0001-001"));
    save(f, r);
    EXPECT_EQ(f.linkedId(), "HQ#STR0001");
    EXPECT_EQ(loanRef(), "HQ#STR0001");
}

// Search, pick another report, Save: the loan is linked to the picked report and the loan
// screen gets that reference back for its own save.
TEST_F(StrTest, PickedReportIsHandedBackToTheLoanScreen)
{
    // Gives HQ#STR0001 with "FIRST" and HQ#STR0002 with "SECOND", neither linked to a loan.
    for (const char* name : {"FIRST", "SECOND"}) {
        ScriptedResponder r;
        AMLAFrm f(fromLoan(""));
        f.setFieldText("Name1", QString::fromLatin1(name));
        save(f, r);
    }
    // The loan is tied to the first report directly in the table, because the saves above named no
    // loan.
    Exec("UPDATE LoanMast SET AMLAID = 'HQ#STR0001', NextDueDate = '2024-04-01', FirstPayment = 491.67, "
         "InstallmentAmt = 491.67, LastPayment = 491.63, LateChargePerDay = 18, LoanTerm2 = 0, IntType = '$' "
         "WHERE LoanID = 'HQ0001-001'");
    RegisterAmlMenuActions();
    Sys.AMLA = true;
    UserAllowEdit = true;
    ScriptedResponder r;
    // The mode and the loan ID are set before the loan form is built: it reads them while opening,
    // and its LoanAmlaId already holds the stored reference right afterwards.
    HandOverText = "Edit Loan";
    HandOverLoanID = "HQ0001-001";
    NewLoanFrm loan;
    ASSERT_EQ(loan.LoanAmlaId, "HQ#STR0001");
    QString seenMode, shownName;
    // Takes the place of the user in each dialog. The calls nest: the report form comes first, and
    // the Search click made inside its branch opens the popup, which comes back through this same
    // function. The popup branch picks the second report and returns 1.
    const ModalInterceptor previous = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        if (auto* p = qobject_cast<PopupFrm*>(&d)) {
            seenMode = p->request().mode;
            p->pick("HQ#STR0002");
            return 1;
        }
        if (auto* str = qobject_cast<AMLAFrm*>(&d)) {
            EXPECT_EQ(str->opening().custId, "HQ0001");
            EXPECT_EQ(str->opening().strId, "HQ#STR0001");
            EXPECT_EQ(str->opening().loanId, "HQ0001-001");
            EXPECT_EQ(str->opening().payId, "");
            QTest::mouseClick(str->findChild<QPushButton*>("SearchCmd"), Qt::LeftButton);
            // Read between the pick and the Save, so it shows that the picked report was loaded
            // into the form and not just its number.
            shownName = str->fieldText("Name1");
            r.answer(MsgResYes);
            QTest::mouseClick(str->findChild<QPushButton*>("SaveCmd"), Qt::LeftButton);
            // The form returns 0 even though it saved, yet the loan screen takes over the new
            // reference, so the hand-back does not depend on the dialog's result.
            return 0;
        }
        return std::nullopt;
    });
    // This Yes is used by the question asked before the report form opens; the Yes for the save is
    // queued later, inside the interceptor.
    r.answer(MsgResYes);
    loan.findChild<LoanPartiesPart*>()->SSCommand5_Click();
    // The interceptor refers to local variables of this test, so the previous one must be put back
    // before they go out of scope.
    SetModalInterceptor(previous);
    EXPECT_EQ(seenMode, "AMLAPop");
    EXPECT_EQ(shownName, "SECOND");
    EXPECT_EQ(r.texts(), QStringList({"Confirm to report AML/CFT STR to Bank Negara ?", "Confirm to save ?", "Record saved"}));
    EXPECT_EQ(loanRef(), "HQ#STR0002");
    EXPECT_EQ(loan.LoanAmlaId, "HQ#STR0002");

    // The loan's own save writes the same reference, not the one it was opened with.
    r.clear();
    // How many questions the loan's save asks is not checked: six Yes answers are queued and the
    // saved message is looked for among the texts.
    for (int i = 0; i < 6; ++i) r.answer(MsgResYes);
    QTest::mouseClick(loan.findChild<QPushButton*>("SaveCmd"), Qt::LeftButton);
    EXPECT_TRUE(r.texts().contains("Loan ID HQ0001-001 saved")) << r.texts().join(" | ").toStdString();
    EXPECT_EQ(loanRef(), "HQ#STR0002");
}

// The checks on leaving a box, with Tab.
TEST_F(StrTest, FieldChecksOnLeaving)
{
    // tab is the page of SSTab1 that holds the box, and an empty message means the value is
    // accepted. Accepted values may be rewritten: 1234.5 becomes 1,234.50, and 5/3/2024 is read
    // day first as 05-03-2024. Refused ones stay as typed. An emptied TransDate stays empty, while
    // an emptied TrxDate gets today's date, written as TODAY because it is not known beforehand.
    struct Case { int tab; const char* box; const char* typed; const char* message; const char* after; } cases[] = {
        {1, "TransAmt", "1234.5", "", "1,234.50"},
        {1, "TransAmt", "12a", "Invalid Amount, Please check", "12a"},
        {1, "Trans", "3", "", "3"},
        {1, "Trans", "x", "Invalid value, Please check", "x"},
        {1, "TransDate", "5/3/2024", "", "05-03-2024"},
        {1, "TransDate", "soon", "Invalid Date, Please check", "soon"},
        {1, "TransDate", "01-01-1899", "Invalid Date, Please check", "01-01-1899"},
        {1, "TransDate", "", "", ""},
        {0, "NRIC", "900101-14-5678", "", "900101-14-5678"},
        {0, "NRIC", "900101145678", "Invalid New IC, Please check", "900101145678"},
        {1, "SpouseNIC", "90-01", "Invalid New IC, Please check", "90-01"},
        {0, "TrxDate", "", "", "TODAY"},
    };
    // A title unlike "AML/CFT", so the check below can tell which boxes put ActionTitle on their
    // message.
    ActionTitle = "Kestrel";
    ScriptedResponder r;
    AMLAFrm f(fromLoan(""));
    f.show();
    f.activateWindow();
    // Keyboard focus needs an active window; without it, leaving a box would not run its check.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto* tabs = f.findChild<QTabWidget*>("SSTab1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box + std::string(" ") + c.typed);
        r.clear();
        // The page is brought to the front first, because a box on a hidden page can't take the
        // focus.
        tabs->setCurrentIndex(c.tab);
        auto* box = f.findChild<QLineEdit*>(c.box);
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Tab);
        const QString after = QString::fromLatin1(c.after) == "TODAY" ? ServerToday().toString("dd-MM-yyyy") : QString::fromLatin1(c.after);
        EXPECT_EQ(box->text(), after);
        if (*c.message) {
            EXPECT_EQ(r.lastText(), c.message);
            const bool actionTitle = QStringList({"NRIC", "SpouseNIC", "Trans"}).contains(QString::fromLatin1(c.box));
            EXPECT_EQ(r.lastTitle(), actionTitle ? "Kestrel" : "AML/CFT");
            // A refused value brings the focus back to the box, even though Tab was pressed.
            EXPECT_EQ(QApplication::focusWidget(), box);
            // An empty box passes its check, so the next case can move the focus away without
            // raising this message again after its texts were cleared.
            box->clear();
        } else {
            EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join(" | ").toStdString();
        }
    }
}

TEST_F(StrTest, PrintAsksAndHandsTheReportToTheEngine)
{
    ScriptedResponder r;
    AMLAFrm f(fromLoan(""));
    // With no saved report there is nothing to print, so the click doesn't even ask.
    QTest::mouseClick(f.findChild<QPushButton*>("CmdPrint"), Qt::LeftButton);
    EXPECT_TRUE(r.texts().isEmpty());
    save(f, r);
    r.clear();
    r.answer(MsgResNo);
    QTest::mouseClick(f.findChild<QPushButton*>("CmdPrint"), Qt::LeftButton);
    EXPECT_EQ(r.texts(), QStringList{"Confirm to print STR report ?"});
    // After No, the report engine has received no settings.
    EXPECT_TRUE(f.Cr2->settings().reportFileName.isEmpty());

    // The officer's name is the middle part of the parameter, and an empty name leaves that part
    // empty: "RptID;;True". The name changes in the table while the form stays open, so it has to
    // be read at each print.
    struct Case { const char* officer; const char* parameter; } cases[] = {{"", "RptID;;True"}, {"OFFICER 1", "RptID;OFFICER 1;True"}};
    for (const auto& c : cases) {
        Exec("UPDATE CompMast SET AMLAOfficer = ? WHERE CompCode = 'HQ'", {QString::fromLatin1(c.officer)});
        r.clear();
        r.answer(MsgResYes);
        QTest::mouseClick(f.findChild<QPushButton*>("CmdPrint"), Qt::LeftButton);
        EXPECT_EQ(f.Cr2->settings().selectionFormula, "{AMLATrans.TrxID}='HQ#STR0001'");
        EXPECT_EQ(f.Cr2->settings().reportFileName, "STR-BNM.rpt");
        EXPECT_EQ(f.Cr2->parameterField(0), c.parameter);
        // The engine stops at the missing template, so the test checks the settings handed to it
        // and not a printed page.
        EXPECT_EQ(r.lastText(), "There is no report template for STR-BNM.rpt.");
    }
}
