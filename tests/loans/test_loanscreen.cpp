/*
 * Builds the loan screen in its different modes on a test database and checks what it loads,
 * refuses, locks, asks and writes. The mode and the loan code travel in HandOverText and
 * HandOverLoanID, which the form reads while it is constructed, so they are set first. A
 * ScriptedResponder is declared before the form, so that it also records the messages of the
 * constructor; later it supplies the answers to questions. Keys and clicks then drive the form,
 * and the results are read from its fields or by SQL. Windows opened modally are caught through
 * SetModalInterceptor.
 */
#include "loanfixture.h"
#include "support/screens.h"
#include "core/language.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "loans/record/ui/NewLoanFrm.h"
#include "loans/record/ui/menus.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {
// The name must be one the form really has: findChild returns null for an unknown name or another
// widget type, and the tests use the result directly.
QLineEdit* edit(NewLoanFrm& f, const char* n) { return f.findChild<QLineEdit*>(n); }
QPushButton* button(NewLoanFrm& f, const char* n) { return f.findChild<QPushButton*>(n); }
// Locked means disabled and painted. The colour is searched as plain text in the style sheet, so
// the same colour written with other spacing would not count.
bool lockedRed(QWidget* w) { return !w->isEnabled() && w->styleSheet().contains("255, 192, 192"); }
}

class LoanScreenTest : public LoanTest {
protected:
    // Has to run before the form is declared. With the loan code left out, the code of an earlier
    // call is overwritten with an empty text and the screen opens without a loan.
    void open(const char* mode, const char* loanId = "")
    {
        HandOverText = mode;
        HandOverLoanID = loanId;
    }
};

// Each mode with the ACTIVE loan of HQ and the CLOSED loan of BR.
TEST_F(LoanScreenTest, ModesLoadOrRefuseByStatus)
{
    // The last column holds the rule: Edit and Close take the ACTIVE loan, Open takes the CLOSED
    // one, and Delete takes both.
    struct Case { const char* mode; const char* loan; bool loads; } cases[] = {
        {"Edit Loan", "HQ0001-001", true},   {"Edit Loan", "BR0001-001", false}, {"Close Loan", "HQ0001-001", true},
        {"Close Loan", "BR0001-001", false}, {"Open Loan", "HQ0001-001", false}, {"Open Loan", "BR0001-001", true},
        {"Delete Loan", "HQ0001-001", true}, {"Delete Loan", "BR0001-001", true},
    };
    for (const auto& c : cases) {
        ScriptedResponder r;
        open(c.mode, c.loan);
        NewLoanFrm f;
        // The status goes into the expected refusal, so BR0001-001 in the edit mode must give
        // "Cannot edit for CLOSED Loan" and HQ0001-001 in the open mode the same text with ACTIVE.
        const QString status = value("SELECT LoanStatus FROM LoanMast WHERE LoanID = ?", {QString::fromLatin1(c.loan)});
        if (c.loads) {
            EXPECT_EQ(f.fieldText("LoanID"), c.loan) << c.mode << " " << c.loan;
            EXPECT_FALSE(edit(f, "LoanID")->isEnabled());
            EXPECT_TRUE(button(f, "SaveCmd")->isEnabled());
            EXPECT_TRUE(r.texts().filter("Cannot edit").isEmpty());
        } else {
            // The refusal must come exactly once, under the mode as its title. Afterwards the
            // screen is as if no loan had been handed over: the code is empty and open for typing,
            // and there is nothing to save.
            EXPECT_EQ(r.texts().filter("Cannot edit for " + status + " Loan").size(), 1) << c.mode << " " << c.loan;
            EXPECT_EQ(r.lastTitle(), c.mode);
            EXPECT_EQ(f.fieldText("LoanID"), "");
            EXPECT_TRUE(edit(f, "LoanID")->isEnabled());
            EXPECT_FALSE(button(f, "SaveCmd")->isEnabled());
        }
        // A refusal does not change the mode, so the user can go on with another loan code in the
        // same screen.
        EXPECT_EQ(f.LoanScreenMode, c.mode);
    }
}

// A status in small letters matches neither value: the loan loads in every mode.
TEST_F(LoanScreenTest, StatusInSmallLettersLoadsInEveryMode)
{
    Exec("UPDATE LoanMast SET LoanStatus = 'closed' WHERE LoanID = 'BR0001-001'");
    // The delete mode is left out because it takes a loan of either status anyway and would show
    // nothing about the letter case.
    for (const char* mode : {"Edit Loan", "Close Loan", "Open Loan"}) {
        ScriptedResponder r;
        open(mode, "BR0001-001");
        NewLoanFrm f;
        EXPECT_TRUE(r.texts().filter("Cannot edit").isEmpty()) << mode;
        EXPECT_EQ(f.fieldText("LoanID"), "BR0001-001") << mode;
    }
}

TEST_F(LoanScreenTest, CloseModeLocksStayAfterNew)
{
    ScriptedResponder r;
    // No loan code is handed over, so the locks checked next come from the mode alone and not from
    // a loaded loan. The save button is off for the same reason: there is no code yet.
    open("Close Loan");
    NewLoanFrm f;
    EXPECT_EQ(f.windowTitle(), "Close Loan - Head Office");
    EXPECT_EQ(button(f, "SaveCmd")->text(), "Close");
    EXPECT_FALSE(button(f, "SaveCmd")->isEnabled());
    for (const char* n : {"CustID", "LoanAmt", "InsRate", "CompCode", "GuarantorName_0", "GuarantorHP1_1"})
        EXPECT_TRUE(lockedRed(f.findChild<QWidget*>(n))) << n;
    // TermInt is checked for being disabled only, not for the red paint, which is why it stands
    // outside the loop. NextCall stays open in the close mode.
    EXPECT_FALSE(f.findChild<QWidget*>("TermInt")->isEnabled());
    EXPECT_TRUE(f.findChild<QWidget*>("NextCall")->isEnabled());
    // Typing a code enables the button; the load keeps the locks.
    QTest::keyClicks(edit(f, "LoanID"), "HQ0001-001");
    EXPECT_TRUE(button(f, "SaveCmd")->isEnabled());
    // Return in the code box starts the load. The customer's name shows that the loan was really
    // read, and the loan amount must still be locked after its value was filled in.
    QTest::keyClick(edit(f, "LoanID"), Qt::Key_Return);
    EXPECT_EQ(f.fieldText("CustName"), "TAN AH KOW");
    EXPECT_TRUE(lockedRed(edit(f, "LoanAmt")));

    // New keeps the close-mode locks and the caption "Close" while the mode is "New Loan";
    // only what the form clearing and New open (the loan amount, the customer code and its
    // search) are open again.
    QTest::mouseClick(button(f, "CmdNew"), Qt::LeftButton);
    EXPECT_EQ(f.LoanScreenMode, "New Loan");
    EXPECT_EQ(f.windowTitle(), "New Loan - Head Office");
    EXPECT_EQ(button(f, "SaveCmd")->text(), "Close");
    EXPECT_TRUE(button(f, "SaveCmd")->isEnabled());
    for (const char* n : {"InsRate", "LoanTerm", "GuarantorName_0", "Memo1", "CompCode"})
        EXPECT_TRUE(lockedRed(f.findChild<QWidget*>(n))) << n;
    EXPECT_FALSE(f.findChild<QWidget*>("TermInt")->isEnabled());
    EXPECT_TRUE(f.findChild<QWidget*>("LoanAmt")->isEnabled());
    EXPECT_TRUE(f.findChild<QWidget*>("CustID")->isEnabled());
    EXPECT_TRUE(button(f, "SearchCmd2")->isEnabled());
    EXPECT_EQ(f.fieldText("LoanStatus"), "ACTIVE");
}

// New after a drawn-down loan: the load locked the company list and painted the customer
// code; the new loan opens both again (the company list by the user's level and list).
TEST_F(LoanScreenTest, NewAfterADrawnDownLoanOpensCompanyAndCustomer)
{
    // The paid-out amount on the loan and the draw-down row are written together with the same
    // 5000, so that the loan and its draw-downs agree when the form loads them.
    Exec("UPDATE LoanMast SET PayOutAmt = 5000 WHERE LoanID = 'HQ0001-001'");
    Exec("INSERT INTO DrawDownMast (SID, LoanID, CustID, CompCode, TrxDate, DrawDownAmt) "
         "VALUES ('HQ0001-001-D1', 'HQ0001-001', 'HQ0001', 'HQ', '2024-03-01', 5000)");
    // Levels 5 and 4 open the company list whatever the user's own list says. At level 3 it opens
    // when that list names a company, here BR, and stays locked when the list is empty.
    struct Case { int level; const char* list; bool companyOpen; } cases[] = {{5, "", true}, {4, "", true}, {3, "'BR'", true},
                                                                             {3, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        SCOPED_TRACE(c.list);
        // The level and the list are set before the form is built, because the company box depends
        // on both.
        CurrentUserLevel = c.level;
        UserCompanyList = c.list;
        ScriptedResponder r;
        open("Edit Loan");
        NewLoanFrm f;
        f.show();
        QTest::keyClicks(edit(f, "LoanID"), "HQ0001-001");
        QTest::keyClick(edit(f, "LoanID"), Qt::Key_Return);
        ASSERT_EQ(f.fieldText("LoanID"), "HQ0001-001");
        auto* comp = f.findChild<QComboBox*>("CompCode");
        // This is the state New has to undo. Without these two checks the test could pass on a
        // form that had never locked anything.
        EXPECT_FALSE(comp->isEnabled());
        EXPECT_TRUE(lockedRed(edit(f, "CustID")));

        QTest::mouseClick(button(f, "CmdNew"), Qt::LeftButton);
        EXPECT_EQ(f.LoanScreenMode, "New Loan");
        EXPECT_EQ(comp->isEnabled(), c.companyOpen);
        // The company falls back to HQ in all four cases, also where the box is locked and the
        // user could not choose it.
        EXPECT_EQ(f.fieldText("CompCode"), "HQ");
        auto* cust = edit(f, "CustID");
        // A disabled box takes no keys, so the typing below proves something only when the box is
        // open. The colour is checked before and after typing, since the lookup of a complete code
        // could paint the box again.
        ASSERT_TRUE(cust->isEnabled());
        EXPECT_FALSE(cust->styleSheet().contains("255, 192, 192")) << cust->styleSheet().toStdString();
        QTest::keyClicks(cust, "HQ0001");
        EXPECT_EQ(f.fieldText("CustID"), "HQ0001");
        EXPECT_FALSE(cust->styleSheet().contains("255, 192, 192"));
    }
    UserCompanyList.clear();
}

TEST_F(LoanScreenTest, NewLoanDefaults)
{
    ScriptedResponder r;
    open("New Loan");
    // The customer is handed over separately, as open() sets only the mode and the loan code. The
    // name and the company expected below come from this customer without a key being pressed.
    HandOverCustID = "HQ0001";
    NewLoanFrm f;
    EXPECT_EQ(f.fieldText("LoanType"), "Unsecured");
    EXPECT_EQ(f.fieldText("InsRate"), "18");
    EXPECT_EQ(f.fieldText("IntType"), "$");
    EXPECT_EQ(f.fieldText("LoanTypeID"), "MONTH");
    EXPECT_EQ(f.fieldText("CompCode"), "HQ");
    EXPECT_EQ(f.fieldText("CustName"), "TAN AH KOW");
    EXPECT_EQ(f.fieldText("DragLoan"), "Personal Loan");
    // A new loan has no code to type, so the box that starts a load in the other modes is closed.
    EXPECT_FALSE(edit(f, "LoanID")->isEnabled());
    auto* tabs = f.findChild<QTabWidget*>("SSTab1");
    // The two loops together cover the pages 0 to 9, so a page that is shown or hidden by mistake
    // fails in one of them.
    for (int t : {1, 2, 7, 8, 9}) EXPECT_FALSE(tabs->isTabVisible(t)) << t;
    for (int t : {0, 3, 4, 5, 6}) EXPECT_TRUE(tabs->isTabVisible(t)) << t;
}

TEST_F(LoanScreenTest, LoadOrderOldCodeAndKeptCompany)
{
    // HQ0001-001 carries the old code OLD-7 at HQ; a BR loan's code is typed text of another.
    addLoan("HQ0001-003", "HQ", "HQ0001", "ACTIVE", "BR0001-001");
    ScriptedResponder r;
    open("Edit Loan");
    NewLoanFrm f;
    // The typed text is no loan code at all. The form finds the loan by its old code and then
    // replaces the text with the real one, HQ0001-001.
    QTest::keyClicks(edit(f, "LoanID"), "OLD-7");
    QTest::keyClick(edit(f, "LoanID"), Qt::Key_Return);
    EXPECT_EQ(f.fieldText("LoanID"), "HQ0001-001");
    EXPECT_EQ(f.fieldText("LoanBal2"), f.fieldText("LoanBal"));
    EXPECT_EQ(f.fieldText("IntBal"), "100.00");
    // OldAmounts keeps the figures as they were loaded, here 5000 and 12.5. They are compared as
    // Money values, so the way the boxes format them does not matter.
    EXPECT_EQ(f.OldAmounts.OldLoanAmt, Money::parse("5000").value());
    EXPECT_EQ(f.OldAmounts.OldSalesmanComm, Money::parse("12.5").value());

    // An old code of the company shown wins over the loan code of the same text.
    QTest::mouseClick(button(f, "CmdClear"), Qt::LeftButton);
    // Two loans fit this text: HQ0001-003 by its old code and BR0001-001 by its loan code. The
    // second is still CLOSED and would be refused in the edit mode, so the missing refusal also
    // shows which one was taken.
    QTest::keyClicks(edit(f, "LoanID"), "BR0001-001");
    QTest::keyClick(edit(f, "LoanID"), Qt::Key_Return);
    EXPECT_EQ(f.fieldText("LoanID"), "HQ0001-003");
    EXPECT_TRUE(r.texts().filter("Cannot edit").isEmpty());

    // A loan of BR whose ACTIVE customer belongs to HQ keeps its company.
    Exec("UPDATE LoanMast SET LoanStatus = 'ACTIVE' WHERE LoanID = 'BR0001-001'");
    QTest::mouseClick(button(f, "CmdClear"), Qt::LeftButton);
    // The company has to be switched to BR first. With HQ shown, the same text would find
    // HQ0001-003 by its old code again, as it did just above.
    f.findChild<QComboBox*>("CompCode")->setCurrentIndex(f.findChild<QComboBox*>("CompCode")->findText("BR"));
    QTest::keyClicks(edit(f, "LoanID"), "BR0001-001");
    QTest::keyClick(edit(f, "LoanID"), Qt::Key_Return);
    EXPECT_EQ(f.fieldText("LoanID"), "BR0001-001");
    EXPECT_EQ(f.fieldText("CompCode"), "BR");
}

TEST_F(LoanScreenTest, CompanyAccessRefusal)
{
    // The loan is made ACTIVE so that its status cannot be the reason for a refusal; what remains
    // is the user's access to BR.
    Exec("UPDATE LoanMast SET LoanStatus = 'ACTIVE' WHERE LoanID = 'BR0001-001'");
    struct Case { const char* list; bool loads; } cases[] = {{"", false}, {"'BR'", true}};
    for (const auto& c : cases) {
        CurrentUserLevel = 3;
        UserCompanyList = c.list;
        ScriptedResponder r;
        open("Edit Loan", "BR0001-001");
        NewLoanFrm f;
        if (c.loads) {
            EXPECT_EQ(f.fieldText("LoanID"), "BR0001-001");
            EXPECT_TRUE(r.texts().filter("Laon ID").isEmpty());
        } else {
            // The whole list of messages is compared, so the refusal has to be the only one. It
            // reads like an unknown code and does not tell the user that the loan exists in
            // another company.
            EXPECT_EQ(r.texts(), QStringList{"Laon ID not found"});
            EXPECT_EQ(f.fieldText("LoanID"), "");
            EXPECT_FALSE(f.findChild<QComboBox*>("CompCode")->isEnabled()); // home company only
        }
        // The home company loads either way.
        QTest::mouseClick(button(f, "CmdClear"), Qt::LeftButton);
        // Loading an HQ loan in the same form shows that the refusal left it usable, and that a
        // list naming BR does not take the home company away.
        QTest::keyClicks(edit(f, "LoanID"), "HQ0001-001");
        QTest::keyClick(edit(f, "LoanID"), Qt::Key_Return);
        EXPECT_EQ(f.fieldText("LoanID"), "HQ0001-001") << c.list;
    }
    UserCompanyList.clear();
}

TEST_F(LoanScreenTest, ChineseCaptionsOfCloseMode)
{
    // The language is set before the form is built, because the captions are read without any
    // further action. It is set back at the end so that later tests find English texts.
    SetLanguage(true);
    ScriptedResponder r;
    open("Close Loan", "BR0001-001");
    NewLoanFrm f;
    EXPECT_EQ(f.findChild<QLabel*>("LoanLBL")->text(), QString::fromUtf8("结束贷款"));
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("结束贷款 - Head Office"));
    EXPECT_EQ(f.findChild<QLabel*>("Label33")->text(), QString::fromUtf8("地契类型"));
    EXPECT_EQ(f.findChild<QLabel*>("Label35")->text(), QString::fromUtf8("年利率 %"));
    EXPECT_EQ(button(f, "SaveCmd")->text(), QString::fromUtf8("结束"));
    EXPECT_EQ(button(f, "CmdNew")->text(), QString::fromUtf8("新贷款(&N)"));
    EXPECT_EQ(f.findChild<QTabWidget*>("SSTab1")->tabText(0), QString::fromUtf8("贷款资料"));
    // BR0001-001 is CLOSED, so the close mode refuses it. The sentence is Chinese but the status
    // stands in it as stored, just as the company name in the window title stays "Head Office".
    EXPECT_EQ(r.texts(), QStringList{QString::fromUtf8("不能更改CLOSED贷款")});
    SetLanguage(false);
}

TEST_F(LoanScreenTest, MenuItemsAndUnload)
{
    RegisterLoanMenuActions();
    for (const char* n : {"NewLoanMnu", "EditLoanMnu", "CloseLoan", "OpenLoan", "DeleteLoanMnu", "NewLoanFrm"})
        EXPECT_TRUE(HasMenuAction(n)) << n;
    QStringList modes;
    // The interceptor receives the dialog in place of a real modal run, which would wait for a
    // user. The cast holds because the actions called below open the loan screen. Returning 0 ends
    // the dialog at once.
    auto previous = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        modes << static_cast<NewLoanFrm&>(d).LoanScreenMode;
        // Pictures are made only when the variable names a folder, one for each page and language,
        // for example loan_en_0.png for the first page in English. An ordinary run skips this.
        if (const QString dir = qEnvironmentVariable("KESTREL_SCREENSHOT_DIR"); !dir.isEmpty()) {
            auto* tabs = d.findChild<QTabWidget*>("SSTab1");
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                d.grab().save(QDir(dir).filePath(QStringLiteral("loan_%1_%2.png").arg(ChineseLanguage ? "zh" : "en").arg(i)));
            }
        }
        return 0;
    });
    ScriptedResponder r;
    for (bool zh : {false, true}) {
        SetLanguage(zh);
        FindMenuAction("EditLoanMnu")();
    }
    SetLanguage(false);
    FindMenuAction("CloseLoan")();
    // The lambda refers to the local list of modes, so the earlier interceptor has to be back
    // before this test ends.
    SetModalInterceptor(previous);
    // The edit action ran once in each language and gave "Edit Loan" both times: the mode is a
    // fixed English key and is not translated with the captions.
    EXPECT_EQ(modes, (QStringList{"Edit Loan", "Edit Loan", "Close Loan"}));
    // The mode must not stay behind after an action, or the next screen could start from it.
    EXPECT_TRUE(HandOverText.isEmpty());
}

// The save button in the close and delete modes: question, record action, emptied screen.
TEST_F(LoanScreenTest, SaveButtonClosesAndAsksBeforeDeletingPayments)
{
    // The save command's checks run on the loaded loan in these modes too.
    Exec("UPDATE LoanMast SET NextDueDate = '2024-04-01', FirstPayment = 491.67, InstallmentAmt = 491.67, "
         "LastPayment = 491.63, LateChargePerDay = 18, LoanTerm2 = 0, IntType = '$'");
    {
        ScriptedResponder r;
        open("Close Loan", "HQ0001-001");
        NewLoanFrm f;
        // Messages from opening the screen are dropped, so that index 0 below is the question
        // asked by the save button.
        r.clear();
        r.answer(MsgResYes);
        QTest::mouseClick(button(f, "SaveCmd"), Qt::LeftButton);
        // This has to stop the test when messages are missing, as at(0) needs an entry. More than
        // two are allowed, since only the first and the last are fixed.
        ASSERT_GE(r.texts().size(), 2) << r.texts().join("|").toStdString();
        EXPECT_EQ(r.texts().at(0), "Confirm to close Loan ID HQ0001-001 ?");
        EXPECT_EQ(r.lastText(), "Loan ID HQ0001-001 closed");
        EXPECT_EQ(value("SELECT LoanStatus FROM LoanMast WHERE LoanID = 'HQ0001-001'"), "CLOSED");
        EXPECT_EQ(f.fieldText("LoanID"), "");
    }
    Exec("INSERT INTO PaymentMast (PayID, LoanID, PayAmt) VALUES ('P1', 'BR0001-001', 10)");
    Exec("INSERT INTO PaymentMast (PayID, LoanID, PayAmt) VALUES ('P2', 'BR0001-001', 10)");
    Exec("INSERT INTO PaymentMast (PayID, LoanID, PayAmt) VALUES ('P3', 'BR0001-001', 10)");
    ScriptedResponder r;
    open("Delete Loan", "BR0001-001");
    NewLoanFrm f;
    r.clear();
    // The answers are used in the order given: Yes to deleting the loan, No to deleting its
    // payments.
    r.answer(MsgResYes);
    r.answer(MsgResNo);
    QTest::mouseClick(button(f, "SaveCmd"), Qt::LeftButton);
    ASSERT_EQ(r.texts().size(), 2) << r.texts().join("|").toStdString();
    EXPECT_EQ(r.lastText(), "Warning! \r\n3 payment record(s)\r\nwill be deleted\r\n Proceed on ?");
    EXPECT_EQ(value("SELECT COUNT(*) FROM PaymentMast WHERE LoanID = 'BR0001-001'"), "3");
    // The No must stop everything. The three payments are still there and the loan stays loaded,
    // so the second attempt can use the same form without loading again.
    EXPECT_EQ(f.fieldText("LoanID"), "BR0001-001");
    r.clear();
    r.answer(MsgResYes);
    r.answer(MsgResYes);
    QTest::mouseClick(button(f, "SaveCmd"), Qt::LeftButton);
    EXPECT_EQ(r.lastText(), "Loan ID BR0001-001 deleted");
    // With Yes to both questions the loan goes together with its payments; no payment row may stay
    // behind without its loan.
    EXPECT_EQ(value("SELECT COUNT(*) FROM LoanMast WHERE LoanID = 'BR0001-001'"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM PaymentMast WHERE LoanID = 'BR0001-001'"), "0");
}


// Print opens the document printing window over the loan screen, for the loaded loan.
TEST_F(LoanScreenTest, PrintOpensTheLoansDocumentsOverTheScreen)
{
    ScriptedResponder r;
    open("Edit Loan", "HQ0001-001");
    NewLoanFrm f;
    // The window has to be active before Alt+P is sent, because Qt gives shortcuts to the active
    // window only.
    ASSERT_TRUE(showActive(f));
    struct Seen { QString window; QWidget* parent; QString list, key; };
    QList<Seen> seen;
    auto previous = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        // The values are copied while the printing window is open. PrintLoanID is empty again once
        // it has closed, so reading it afterwards would not show what was printed.
        seen << Seen{QString::fromLatin1(d.metaObject()->className()), d.parentWidget(), PrintListName, PrintLoanID};
        return 0;
    });
    QTest::keyClick(&f, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 2000));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].window, "frmPrinting");
    EXPECT_EQ(seen[0].parent, &f);
    EXPECT_EQ(seen[0].list, "loan");
    EXPECT_EQ(seen[0].key, "HQ0001-001");
    EXPECT_TRUE(PrintLoanID.isEmpty());
    EXPECT_EQ(PrintListName, "loan");
    // Without a loan nothing opens.
    QTest::mouseClick(button(f, "CmdClear"), Qt::LeftButton);
    QTest::mouseClick(button(f, "CmdPrint"), Qt::LeftButton);
    // The count stays at the one window from before: after Clear there is no loan code, and the
    // print button does nothing.
    EXPECT_EQ(seen.size(), 1);
    SetModalInterceptor(previous);
}

// Clear empties the loan code, and with it the loan search comes back as for a typed code.
TEST_F(LoanScreenTest, ClearGivesTheLoanSearchBack)
{
    for (const char* mode : {"Edit Loan", "Close Loan"}) {
        ScriptedResponder r;
        open(mode, "HQ0001-001");
        NewLoanFrm f;
        ASSERT_TRUE(showActive(f));
        ASSERT_EQ(f.fieldText("LoanID"), "HQ0001-001") << mode;
        EXPECT_FALSE(button(f, "SearchCmd1")->isEnabled()) << mode;
        QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier);
        // The wait gives the shortcut up to two seconds to take effect. The empty code has to be
        // reached first, since the buttons checked next follow from it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.fieldText("LoanID").isEmpty(); }, 2000)) << mode;
        EXPECT_TRUE(button(f, "SearchCmd1")->isEnabled()) << mode;
        EXPECT_FALSE(button(f, "SaveCmd")->isEnabled()) << mode;
        // Typing a code and loading it takes the search away again.
        QTest::keyClicks(edit(f, "LoanID"), "HQ0001-001");
        QTest::keyClick(edit(f, "LoanID"), Qt::Key_Return);
        EXPECT_FALSE(button(f, "SearchCmd1")->isEnabled()) << mode;
        EXPECT_TRUE(button(f, "SaveCmd")->isEnabled()) << mode;
    }
}

// The hidden pages (guarantors, checklist, cheques, and AML/CFT for a company without it)
// are reached by no key: Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgUp/PgDn.
TEST_F(LoanScreenTest, HiddenPagesAreReachedByNoKey)
{
    ScriptedResponder r;
    open("Edit Loan", "HQ0001-001");
    NewLoanFrm f;
    ASSERT_TRUE(showActive(f));
    auto* tabs = f.findChild<QTabWidget*>("SSTab1");
    const QList<int> shown = {0, 3, 4, 5, 6};
    // The rest of the test rests on this set of pages, so it stops here when another page is
    // visible.
    for (int i = 0; i < tabs->count(); ++i) ASSERT_EQ(tabs->isTabVisible(i), shown.contains(i)) << i;
    // Going backwards is listed twice, because Shift+Tab can arrive either as Tab with Shift or as
    // the separate key Backtab.
    struct Key { Qt::Key key; Qt::KeyboardModifiers mods; const char* name; } keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab"},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Tab"},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Backtab"},
        {Qt::Key_PageDown, Qt::ControlModifier, "Ctrl+PgDown"},
        {Qt::Key_PageUp, Qt::ControlModifier, "Ctrl+PgUp"},
    };
    for (const Key& k : keys) {
        tabs->setCurrentIndex(0);
        edit(f, "LoanAmt")->setFocus();
        // Twelve presses are more than the five visible pages, so the round can pass the last page
        // and start again, where a hidden page might be reached.
        for (int n = 0; n < 12; ++n) {
            // The focus is asked for again before each press, as changing the page can move it.
            // With no focus at all the key goes to the tab widget.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : tabs;
            QTest::keyClick(target, k.key, k.mods);
            EXPECT_TRUE(shown.contains(tabs->currentIndex())) << k.name << " reached page " << tabs->currentIndex();
        }
    }
    // The tab bar itself, with the arrow keys.
    tabs->setCurrentIndex(0);
    tabs->tabBar()->setFocus();
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left})
        for (int n = 0; n < 12; ++n) {
            QTest::keyClick(tabs->tabBar(), key);
            EXPECT_TRUE(shown.contains(tabs->currentIndex())) << "arrow reached page " << tabs->currentIndex();
        }
}

// The keyboard starts in the first box open for typing, when the screen opens and after a save
// (not on the read-only status at the top, nor on Clear, where Enter would clear the form).
TEST_F(LoanScreenTest, TheFocusIsInTheFirstOpenBoxOnOpeningAndAfterASave)
{
    Exec("UPDATE LoanMast SET NextDueDate = '2024-04-01', FirstPayment = 491.67, InstallmentAmt = 491.67, "
         "LastPayment = 491.63, LateChargePerDay = 18, LoanTerm2 = 0, IntType = '$'");
    ScriptedResponder r;
    open("Edit Loan", "HQ0001-001");
    UserAllowEdit = true;
    NewLoanFrm f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&f] { return QApplication::activeWindow() == &f; }));
    // A box counts as open when it is an enabled combo box or an enabled line edit that is not
    // read-only. Both casts give null for a button, so the focus on Clear fails the check.
    auto openBox = [](QWidget* w) {
        auto* e = qobject_cast<QLineEdit*>(w);
        auto* c = qobject_cast<QComboBox*>(w);
        return ((e && !e->isReadOnly()) || c) && w->isEnabled();
    };
    QWidget* first = QApplication::focusWidget();
    ASSERT_TRUE(first);
    EXPECT_NE(first->objectName(), "LoanStatus");
    EXPECT_TRUE(openBox(first)) << first->objectName().toStdString();
    r.clear();
    r.answer(MsgResYes);
    // One Yes is enough for this save. The focus is checked only after the "saved" message, so a
    // save that was refused cannot pass for a successful one.
    QTest::mouseClick(button(f, "SaveCmd"), Qt::LeftButton);
    ASSERT_FALSE(r.texts().isEmpty());
    EXPECT_EQ(r.lastText(), "Loan ID HQ0001-001 saved") << r.texts().join("|").toStdString();
    QWidget* after = QApplication::focusWidget();
    ASSERT_TRUE(after);
    EXPECT_TRUE(openBox(after)) << after->objectName().toStdString();
}
