// The application screen's Save, parties, history and MRTA grids and prints, driven with
// keys and clicks.
#include "applications/ui/LoanAppFrm.h"
#include "support/screens.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/language.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {
// Drives a real LoanAppFrm with keys and clicks against a test database and checks the resulting
// message boxes, grid cells and table rows. SetUp seeds one company with the lookup rows and
// customers the tests refer to, signs in a user through the globals and pins the server clock.
// Each test then sets a hand-over global, builds and shows the form, and queues a
// ScriptedResponder answer before the click or key that raises a question. HandOverCustID starts a
// new application for a customer, while HandOverAppID opens one already stored.
class AppSaveScreenTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // tested here before any row is inserted.
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('HQ', 'Head Office')");
        Exec("INSERT INTO LoanTypeMast (LoanTypeID, LoanTypeDesc) VALUES ('MONTH', 'MONTH')");
        Exec("INSERT INTO GoldTypeMast (GoldID, GoldDesc) VALUES ('NIL', 'NIL')");
        Exec("INSERT INTO CollateralMast (CollateralID, CollateralDesc) VALUES ('LAND', 'Land')");
        Exec("INSERT INTO CustMast (CustID, CompCode, CustName) VALUES ('HQ0001', 'HQ', 'TAN AH KOW')");
        Exec("INSERT INTO CustMast (CustID, CompCode, CustName) VALUES ('HQ0002', 'HQ', 'LIM MEI')");
        CurrentUserID = "M1";
        CurrentUserLevel = 3;
        CurrentCompCode = "HQ";
        CurrentCompDesc = "Head Office";
        // History lines are stamped with server time, so a fixed clock lets the tests compare
        // whole stamps, such as 10-06-2024 10:30:00.
        Db::setServerNowForTesting(QDateTime(QDate(2024, 6, 10), QTime(10, 30)));
    }
    // Finds a widget by object name and type together; both must match the form or the result is
    // null.
    template <class T> static T* child(QWidget& w, const char* n) { return w.findChild<T*>(QString::fromLatin1(n)); }
    static void show(QWidget& f)
    {
        f.show();
        // A fatal assertion in a helper leaves only the helper, and the calling test carries on
        // after it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    // Types into a box and leaves it with Tab.
    static void type(QWidget& f, const char* name, const QString& text)
    {
        auto* e = child<QLineEdit>(f, name);
        e->setFocus();
        QApplication::processEvents();
        // Selecting all makes the keys replace the old contents. An empty text sends no keys, so
        // the box then keeps what it had; emptying a box takes clear().
        e->selectAll();
        QTest::keyClicks(e, text);
        // Leaving the box is what sets off the form's own handling of the value, for example
        // showing a typed 12.375 as 12.38.
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }
    static void click(QWidget& f, const char* name) { QTest::mouseClick(child<QPushButton>(f, name), Qt::LeftButton); }
    // A cell with no item reads as an empty string, the same as a cell whose text is empty.
    static QString cell(QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }
    // A new application of HQ0001 with its terms typed in.
    void fillNew(LoanAppFrm& f)
    {
        type(f, "TrxDate", "02-01-2024");
        type(f, "LoanAmt2", "10000");
        type(f, "TopUpAmt", "0");
        type(f, "InsRate", "12");
        type(f, "LoanTerm", "12");
        type(f, "NextDueDate", "15-01-2024");
        child<QComboBox>(f, "LoanType")->setCurrentText("Unsecured");
    }
};
}

TEST_F(AppSaveScreenTest, SaveNewThenReload)
{
    HandOverCustID = "HQ0001";
    // Declared before the form so that it is destroyed after it and can answer messages for the
    // form's whole life.
    ScriptedResponder r;
    LoanAppFrm f;
    show(f);
    fillNew(f);
    // One month's interest on the typed terms: 10000 x 12% / 12 = 100.00, with no principal in it.
    ASSERT_EQ(f.fieldText("InstallmentAmt"), "100.00");
    // A first history line, started with the Down arrow.
    auto* vsd = child<QTableWidget>(f, "vsd");
    vsd->setFocus();
    QTest::keyClick(vsd, Qt::Key_Down);
    ASSERT_EQ(vsd->rowCount(), 1);
    // Day first and without leading zeros; after the reload the same cell must read 01-02-2024,
    // the first of February.
    typeCell(vsd, 0, 1, "1/2/2024");
    typeCell(vsd, 0, 2, "received");
    ASSERT_TRUE(r.prompts().isEmpty()) << r.texts().join(" | ").toStdString();

    // No stores nothing.
    r.answer(MsgResNo);
    click(f, "SaveCmd");
    EXPECT_EQ(r.lastText(), "Confirm to save application ?");
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM AppMast"), "0");
    EXPECT_EQ(f.fieldText("AppID"), "");

    r.clear();
    // One answer serves two messages, as only the confirmation asks a question.
    r.answer(MsgResYes);
    click(f, "SaveCmd");
    EXPECT_EQ(r.texts(), QStringList({"Confirm to save application ?", "Application saved"}));
    // The number starts with the current company code, and the first application in the empty
    // table gets 0001.
    EXPECT_EQ(f.fieldText("AppID"), "HQ#AP0001");
    EXPECT_EQ(f.fieldText("AppStatus"), "Pending");
    EXPECT_EQ(f.fieldText("TermInt"), "0.00");
    // Reloaded: the parties grid holds the main applicant, the history line its stamp.
    auto* dg = child<QTableWidget>(f, "DG");
    ASSERT_EQ(dg->rowCount(), 1);
    EXPECT_EQ(cell(dg, 0, 0), "HQ0001");
    EXPECT_EQ(cell(dg, 0, 3), "Main Applicant");
    ASSERT_EQ(vsd->rowCount(), 1);
    // The line number is shown with a trailing space, which is part of the cell's text.
    EXPECT_EQ(cell(vsd, 0, 0), "1 ");
    EXPECT_EQ(cell(vsd, 0, 1), "01-02-2024");
    EXPECT_EQ(cell(vsd, 0, 3), "M1");
    EXPECT_EQ(cell(vsd, 0, 4), "10-06-2024 10:30:00");

    // A failing check names its field and stores nothing.
    r.clear();
    // With an empty text this only enters and leaves the box, so the rate is still there; the
    // clear() below is what empties it. Messages are dropped in between so that the list holds
    // only what Save raises.
    type(f, "InsRate", "");
    r.clear();
    child<QLineEdit>(f, "InsRate")->clear();
    click(f, "SaveCmd");
    EXPECT_EQ(r.texts(), QStringList({"Interest Rate % p.a. is required"}));
    EXPECT_EQ(r.lastTitle(), f.windowTitle());
}

// The boxes show two decimals but the form must keep what was typed. The test picks values that
// rounding would change and reads them back from the table.
TEST_F(AppSaveScreenTest, SaveStoresTheValuesTypedNotTheirDisplayForms)
{
    HandOverCustID = "HQ0001";
    ScriptedResponder r;
    LoanAppFrm f;
    show(f);
    fillNew(f);
    type(f, "LoanAmt", "10000.125");
    type(f, "InsRate", "12.375");
    ASSERT_EQ(f.fieldText("InsRate"), "12.38");
    ASSERT_EQ(f.fieldText("LoanAmt"), "10,000.13");
    ASSERT_TRUE(r.prompts().isEmpty()) << r.texts().join(" | ").toStdString();
    r.answer(MsgResYes);
    click(f, "SaveCmd");
    ASSERT_EQ(r.texts(), QStringList({"Confirm to save application ?", "Application saved"}));
    const Recordset rs = OpenQuery("SELECT InsRate, LoanAmt FROM AppMast WHERE AppID = 'HQ#AP0001'");
    ASSERT_FALSE(rs.isEmpty());
    // Four decimals tell the two sources apart: saving the displayed text would give 12.3800 and
    // 10000.1300 instead.
    EXPECT_EQ(rs.money(0, "InsRate").toPlain(4), "12.3750");
    EXPECT_EQ(rs.money(0, "LoanAmt").toPlain(4), "10000.1250");
}

TEST_F(AppSaveScreenTest, HistoryGridKeys)
{
    HandOverCustID = "HQ0001";
    ScriptedResponder r;
    LoanAppFrm f;
    show(f);
    auto* vsd = child<QTableWidget>(f, "vsd");
    vsd->setFocus();
    QTest::keyClick(vsd, Qt::Key_Insert);   // on the header: the new line is line 1
    QTest::keyClick(vsd, Qt::Key_Down);     // on the last line: one more
    ASSERT_EQ(vsd->rowCount(), 2);
    EXPECT_EQ(cell(vsd, 1, 0), "2 ");
    typeCell(vsd, 0, 1, "05-03-2024");
    // Half an hour later than the first two lines, so a stamp shows whether a line is new or was
    // moved down with its old stamp.
    Db::setServerNowForTesting(QDateTime(QDate(2024, 6, 10), QTime(11, 0)));
    vsd->setCurrentCell(0, 1);
    QTest::keyClick(vsd, Qt::Key_Insert);   // above line 1; the others keep their stamps
    ASSERT_EQ(vsd->rowCount(), 3);
    EXPECT_EQ(cell(vsd, 0, 4), "10-06-2024 11:00:00");
    EXPECT_EQ(cell(vsd, 1, 4), "10-06-2024 10:30:00");
    EXPECT_EQ(cell(vsd, 1, 1), "05-03-2024");
    EXPECT_EQ(cell(vsd, 2, 0), "3 ");
    // The Down arrow elsewhere only moves.
    vsd->setCurrentCell(0, 1);
    QTest::keyClick(vsd, Qt::Key_Down);
    EXPECT_EQ(vsd->rowCount(), 3);
    // A bad date is refused and the old text returns; emptying is refused too.
    typeCell(vsd, 1, 1, "31-02-2024");
    EXPECT_EQ(r.lastText(), "Invlaid Date");
    EXPECT_EQ(cell(vsd, 1, 1), "05-03-2024");
    r.clear();
    vsd->setCurrentCell(1, 1);
    // Empties the cell by hand: F2 opens the editor, which takes the focus, so the remaining keys
    // must go to the focused widget and not to the grid.
    vsd->setFocus();
    QTest::keyClick(vsd, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(r.lastText(), "Invlaid Date");
    EXPECT_EQ(cell(vsd, 1, 1), "05-03-2024");
    // Delete: a line without a date goes at once; one with a date asks.
    r.clear();
    vsd->setCurrentCell(0, 1);
    QTest::keyClick(vsd, Qt::Key_Delete);
    EXPECT_TRUE(r.prompts().isEmpty());
    ASSERT_EQ(vsd->rowCount(), 2);
    EXPECT_EQ(cell(vsd, 0, 0), "1 ");
    r.answer(MsgResNo);
    vsd->setCurrentCell(0, 1);
    QTest::keyClick(vsd, Qt::Key_Delete);
    EXPECT_EQ(r.lastText(), "Confirm to remove ?");
    EXPECT_EQ(vsd->rowCount(), 2);
    r.answer(MsgResYes);
    QTest::keyClick(vsd, Qt::Key_Delete);
    EXPECT_EQ(vsd->rowCount(), 1);
}

// Works on an application written straight into the tables. The AppMastLink row matters as much as
// the AppMast row: it supplies the main applicant to the parties grid and the name to the insured
// column's list.
TEST_F(AppSaveScreenTest, MrtaGridKeysAndParties)
{
    Exec("INSERT INTO AppMast (AppID, LoanID, CustID, TrxDate, LoanAmt2, TopUpAmt, LoanAmt, LoanTypeID, LoanType, DragLoan, "
         "LoanPurpose, InsRate, LoanTerm, InstallmentAmt, AppStatus, AppStatus2, ApprovedUser, ApprovedUser2) VALUES "
         "('HQ#AP0001', '', 'HQ0001', '2024-01-02', 10000, 0, 10000, 'MONTH', 'Unsecured', 0, 'NIL', 12, 12, 933.33, "
         "'Pending', '', '', '')");
    Exec("INSERT INTO AppMastLink (AppID, CustID, AppType, Relationship) VALUES ('HQ#AP0001', 'HQ0001', 'Applicant', 'Main Applicant')");
    HandOverAppID = "HQ#AP0001";
    ScriptedResponder r;
    LoanAppFrm f;
    show(f);
    // A widget on a hidden tab page cannot take the focus, so the page is brought forward before
    // any key is sent.
    child<QTabWidget>(f, "SSTab1")->setCurrentIndex(1);
    auto* vsdd = child<QTableWidget>(f, "vsdd");
    vsdd->setFocus();
    QTest::keyClick(vsdd, Qt::Key_Down);
    EXPECT_EQ(vsdd->rowCount(), 0);         // only Insert adds a line
    QTest::keyClick(vsdd, Qt::Key_Insert);
    ASSERT_EQ(vsdd->rowCount(), 1);
    // The insured column picks from the applicants' names.
    vsdd->setCurrentCell(0, 0);
    QTest::keyClick(vsdd, Qt::Key_F2);
    // The focus may be on the combo box itself or on an edit box inside it, so the parent is tried
    // first and then the widget.
    auto* pick = qobject_cast<QComboBox*>(QApplication::focusWidget()->parentWidget());
    if (!pick) pick = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->itemText(0), "TAN AH KOW");
    // Escape closes the editor without a choice, so that typeCell starts from a closed cell.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    typeCell(vsdd, 0, 0, "TAN AH KOW");
    typeCell(vsdd, 0, 1, "1000");
    EXPECT_EQ(cell(vsdd, 0, 1), "1,000.00");
    // A refused amount puts back the earlier text, which here was empty.
    typeCell(vsdd, 0, 2, "abc");
    EXPECT_EQ(r.lastText(), "Invlaid value");
    EXPECT_EQ(cell(vsdd, 0, 2), "");
    r.clear();
    r.answer(MsgResNo);
    vsdd->setCurrentCell(0, 1);
    QTest::keyClick(vsdd, Qt::Key_Delete);
    // The question names the line by the amount in column 1 as displayed, thousands separator
    // included.
    EXPECT_EQ(r.lastText(), "Confirm to remove 1,000.00 ?");
    EXPECT_EQ(vsdd->rowCount(), 1);

    // Parties: relationship before role; a link is written at once; the main applicant stays.
    child<QTabWidget>(f, "SSTab1")->setCurrentIndex(0);
    r.clear();
    type(f, "LinkCust", "HQ0404");
    EXPECT_EQ(r.lastText(), "Customer ID HQ0404 not found");
    // Set directly, without the leave handling that looked up HQ0404; the button's checks then run
    // in turn, each click supplying one more missing value.
    child<QLineEdit>(f, "LinkCust")->setText("HQ0002");
    click(f, "Command1");
    EXPECT_EQ(r.lastText(), "Relationship is require");
    child<QLineEdit>(f, "LinkRelation")->setText("Wife");
    click(f, "Command1");
    EXPECT_EQ(r.lastText(), "Applicant / Guarantor is required");
    child<QComboBox>(f, "LinkType")->setCurrentText("Guarantor");
    click(f, "Command1");
    EXPECT_EQ(r.lastText(), "Update done");
    EXPECT_EQ(f.fieldText("LinkCust"), "");
    EXPECT_EQ(child<QComboBox>(f, "LinkType")->currentIndex(), -1);
    auto* dg = child<QTableWidget>(f, "DG");
    ASSERT_EQ(dg->rowCount(), 2);
    EXPECT_EQ(cell(dg, 1, 2), "Guarantor");
    // Double-clicks a row's first cell. Item rectangles are in viewport coordinates, so the mouse
    // events go to the viewport and not to the grid.
    auto dbl = [&](int row) {
        const QRect rect = dg->visualItemRect(dg->item(row, 0));
        QTest::mouseClick(dg->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(dg->viewport(), Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();
    };
    r.clear();
    dbl(0);
    // A single message and no answer queued: the main applicant is refused before any question is
    // asked.
    EXPECT_EQ(r.texts(), QStringList({"Main Applicant cannot be removed"}));
    r.clear();
    r.answer(MsgResYes);
    dbl(1);
    EXPECT_EQ(r.texts(), QStringList({"Are you sure want to remove Customer HQ0002 ?", "Remove done"}));
    EXPECT_EQ(dg->rowCount(), 1);
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM AppMastLink"), "1");

    // The grids in both languages.
    const QString dir = qEnvironmentVariable("KESTREL_SCREENSHOT_DIR");
    // Pictures are written only when the variable names a folder; nothing is compared with them.
    if (!dir.isEmpty()) {
        f.resize(1000, 760);
        for (int i : {0, 1, 3}) {
            child<QTabWidget>(f, "SSTab1")->setCurrentIndex(i);
            f.grab().save(QDir(dir).filePath(QStringLiteral("LoanAppFrm_grids_en_tab%1.png").arg(i)));
        }
        // The same application opened in Chinese.
        SetLanguage(true);
        LoanAppFrm zh;
        zh.resize(1000, 760);
        for (int i : {0, 1, 3}) {
            child<QTabWidget>(zh, "SSTab1")->setCurrentIndex(i);
            zh.grab().save(QDir(dir).filePath(QStringLiteral("LoanAppFrm_grids_zh_tab%1.png").arg(i)));
        }
        // The language is global, so it is put back for the tests that run later in the same
        // process.
        SetLanguage(false);
    }
}

TEST_F(AppSaveScreenTest, PrintsThroughTheEngine)
{
    Exec("INSERT INTO AppMast (AppID, LoanID, CustID, TrxDate, LoanAmt2, TopUpAmt, LoanAmt, LoanTypeID, LoanType, DragLoan, "
         "LoanPurpose, InsRate, LoanTerm, InstallmentAmt, AppStatus, AppStatus2, ApprovedUser, ApprovedUser2) VALUES "
         "('HQ#AP0001', '', 'HQ0001', '2024-01-02', 10000, 0, 10000, 'MONTH', 'Unsecured', 0, 'NIL', 12, 12, 933.33, "
         "'Approved', '', 'S1', '')");
    Exec("INSERT INTO AppMastLink (AppID, CustID, AppType, Relationship) VALUES ('HQ#AP0001', 'HQ0001', 'Applicant', 'Main Applicant')");
    HandOverAppID = "HQ#AP0001";
    ScriptedResponder r;
    LoanAppFrm f;
    show(f);
    // The letter: nothing while the final status is not "Approved".
    click(f, "SSCommand1");
    EXPECT_TRUE(r.prompts().isEmpty());
    // An approval picked and not saved is not printed.
    auto* s2 = child<QComboBox>(f, "AppStatus2");
    s2->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // it is emitted by hand.
    emit s2->activated(1);
    click(f, "SSCommand1");
    EXPECT_EQ(r.texts(), QStringList({"Final approval not saved, please save before print letter offer"}));
    // The approval is stored behind the open form, which is not reloaded, so the next click gets
    // through only if the check looks at the saved row.
    Exec("UPDATE AppMast SET AppStatus2 = 'Approved', ApprovedUser2 = 'M1' WHERE AppID = 'HQ#AP0001'");
    r.clear();
    r.answer(MsgResYes);
    click(f, "SSCommand1");
    // The templates are not installed yet: the engine says so.
    EXPECT_EQ(r.texts(), QStringList({"Confirm to print letter offer", "There is no report template for LetterOffer.rpt."}));
    ReportEngine* cr1 = f.CR1();
    // The engine keeps its settings after the missing template message, so they can be examined
    // without a printed report.
    EXPECT_EQ(cr1->settings().selectionFormula, "{AppMastLink.AppID} = 'HQ#AP0001' AND {AppMastLink.AppType} <> 'Chargor'");
    // The only linked party is the main applicant: Join gets an empty middle part, while Guarantor
    // gets N/A.
    EXPECT_EQ(cr1->parameterField(0), "Join;;True");
    EXPECT_EQ(cr1->parameterField(2), "Guarantor;N/A;True");
    // The form afterwards passes three empty parameter fields.
    r.clear();
    r.answer(MsgResYes);
    click(f, "CmdPrint");
    EXPECT_EQ(r.texts(), QStringList({"Confirm to print Application ?", "There is no report template for ApplicationForm.rpt."}));
    EXPECT_EQ(cr1->settings().selectionFormula, "{AppMast.AppID} = 'HQ#AP0001'");
    EXPECT_EQ(cr1->settings().reportFileName, QDir(ReportPath).filePath("ApplicationForm.rpt"));
    // The letter left text in fields 0 and 2 of this same engine, so empty values show that the
    // form's print overwrote them.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cr1->parameterField(i), "") << i;
    r.clear();
    r.answer(MsgResNo);
    click(f, "CmdPrint");
    // Answering No ends it at the question, so the engine's missing template message does not
    // follow.
    EXPECT_EQ(r.texts(), QStringList({"Confirm to print Application ?"}));
}
