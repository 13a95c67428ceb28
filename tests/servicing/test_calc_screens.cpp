// The calculator, direct-debit and settlement screens driven by keys and clicks.
#include "core/db.h"
#include "core/language.h"
#include "core/globals.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "servicing/calc/directdebit.h"
#include "servicing/calc/ui/ISSetupfrm.h"
#include "servicing/calc/ui/LoanCalcfrm.h"
#include "servicing/calc/ui/LoanSettlementfrm.h"
#include "servicing/calc/ui/SIProcessfrm.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/values.h"
#include "calc_fixture.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Drives the loan calculator, direct-debit and settlement windows with simulated keys and clicks
// on a test database, then compares field text, recorded messages and stored rows. CalcScreens
// sets the user, company and clock before a window is built, and its helpers find widgets by
// object name. A ScriptedResponder stands in for the person at the message boxes: it records the
// prompts and gives out queued answers, so an answer must be queued before the click that asks for
// it. Tests clear it before a step whose messages they compare as a whole list.
QString S(const char* s) { return QString::fromUtf8(s); }

class CalcScreens : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested again here before anything relies on the database.
        if (IsSkipped() || HasFatalFailure()) return;
        CurrentUserID = S("U1");
        CurrentUserLevel = 5;
        CurrentCompCode = S("HQ");
        ActionTitle = S("Loan Settlement");
        // The clock is pinned because its date shows up in results: it fills ToDate as 15-03-2024
        // and the exported header as 20240315.
        Db::setServerNowForTesting(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    }
    void TearDown() override
    {
        // The pinned time is global state, so it is replaced by an empty one before the base
        // teardown and does not carry over to the next test.
        Db::setServerNowForTesting(QDateTime());
        DbTest::TearDown();
    }
    static void show(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        // ASSERT needs a void function and leaves only this helper, so the calling test still runs
        // on after a failure here. Waiting for activation matters because the tests check focus
        // and send Tab.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    template <class T> static T* child(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(S(name));
        // EXPECT is used because a function that returns a value cannot use ASSERT; the object
        // name is printed so a renamed widget is easy to find.
        EXPECT_TRUE(c) << name;
        return c;
    }
    // Types into a box and leaves it with Tab.
    static void type(QWidget& w, const char* box, const QString& text)
    {
        auto* b = child<QLineEdit>(w, box);
        b->setFocus();
        b->selectAll();
        // The old text is selected first so that typing replaces it. An empty string sends no keys
        // at all, so clearing a box needs a real Delete.
        if (text.isEmpty()) QTest::keyClick(b, Qt::Key_Delete);
        else QTest::keyClicks(b, text);
        // Leaving the box is what sets off its check or lookup, so the expectations after a call
        // to type already see the outcome.
        QTest::keyClick(b, Qt::Key_Tab);
    }
    static void click(QWidget& w, const char* button) { QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton); }
    // Counts the whole table without a loan filter, so rows left under another key would show up
    // too.
    static int scratchRows() { return QueryValue(S("SELECT COUNT(*) FROM SchMast2")).toInt(); }
};
} // namespace

TEST_F(CalcScreens, LoanCalculatorKeyRowsAndPrint)
{
    Exec(S("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('HQ', 'Head')"));
    // The insertion order matters below: index 0 of LoanTypeID is used as MONTH and index 1 as
    // WEEK.
    for (const char* t : {"MONTH", "WEEK"}) Exec(S("INSERT INTO LoanTypeMast (LoanTypeID) VALUES (?)"), {S(t)});
    ScriptedResponder r;
    {
        LoanCalcfrm w;
        show(w);
        child<QPushButton>(w, "CancelCmd")->click();
    }
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM NumberMast")).toInt(), 0);   // no number taken without a calculation

    LoanCalcfrm w;
    show(w);
    EXPECT_EQ(child<QComboBox>(w, "CompCode")->currentText(), "HQ");
    EXPECT_EQ(child<QLabel>(w, "Label3")->text(), "Head");
    // One month after 31 January is cut back to the last day of February, the 29th in 2024.
    type(w, "TrxDate", S("31-01-2024"));
    EXPECT_EQ(child<QLineEdit>(w, "NextDueDate")->text(), "29-02-2024");
    child<QComboBox>(w, "LoanTypeID")->setCurrentIndex(1);
    // The date is typed again after the type changes, so the due date is worked out anew: 31
    // January plus 7 days is 7 February.
    type(w, "TrxDate", S("31-01-2024"));
    EXPECT_EQ(child<QLineEdit>(w, "NextDueDate")->text(), "07-02-2024");
    child<QComboBox>(w, "LoanTypeID")->setCurrentIndex(0);
    // An emptied term is refused on leaving the box, set to 0 and given the focus back, so the
    // next step has to type a valid term.
    type(w, "LoanTerm", QString());
    EXPECT_EQ(r.lastText(), "Loan Term cannot in 0");
    EXPECT_EQ(child<QLineEdit>(w, "LoanTerm")->text(), "0");
    EXPECT_TRUE(child<QLineEdit>(w, "LoanTerm")->hasFocus());
    type(w, "LoanTerm", S("12"));
    r.clear();
    click(w, "Command3");
    EXPECT_EQ(r.texts(), QStringList{S("Loan Amount is required")});
    type(w, "NextDueDate", S("31-01-2024"));
    type(w, "LoanAmt", S("10000"));
    // Flat interest is 10000 x 12% for one year = 1200, so 11200 is owed. Over 12 rows that is
    // 933.33 each, and the last row takes the rounding: 11200 - 11 x 933.33 = 933.37.
    type(w, "InsRate", S("12"));
    r.clear();
    click(w, "Command3");
    EXPECT_TRUE(r.prompts().isEmpty()) << r.lastText().toStdString();
    EXPECT_EQ(child<QLineEdit>(w, "InstallmentAmt")->text(), "933.33");
    EXPECT_EQ(child<QLineEdit>(w, "LastPayment")->text(), "933.37");
    EXPECT_EQ(child<QLineEdit>(w, "LoanBal")->text(), "11,200.00");
    EXPECT_EQ(child<QLineEdit>(w, "LoanID")->text(), "HQ#LC-0001");
    auto* grid = child<QTableWidget>(w, "SchDG");
    ASSERT_EQ(grid->rowCount(), 12);
    EXPECT_EQ(grid->item(1, 1)->text(), "29/02 2024");
    // The first row carries the largest share of the interest: 1200 x 12 / 78 = 184.62, where 78
    // is the sum of 1 to 12.
    EXPECT_EQ(grid->item(0, 4)->text(), "184.62");
    // A second calculation keeps the key and replaces the rows.
    child<QComboBox>(w, "DragLoan")->setCurrentIndex(1);
    click(w, "Command3");
    EXPECT_EQ(child<QLineEdit>(w, "LoanID")->text(), "HQ#LC-0001");
    EXPECT_EQ(child<QLineEdit>(w, "LastPayment")->text(), "888.88");
    // Still 12 rows and not 24, because the rows of the first calculation were removed before the
    // new ones were stored.
    EXPECT_EQ(scratchRows(), 12);

    // Print: the checks first, then the report with the scratch key and the nine parameters.
    r.clear();
    click(w, "SaveCmd");
    EXPECT_EQ(r.texts(), QStringList{S("Name is required")});
    // Error display is switched off because this part looks only at the settings handed to the
    // report, not at a printed page.
    w.reportEngine()->setShowErrors(false);
    child<QLineEdit>(w, "CustName")->setText(S("TAN"));
    r.clear();
    click(w, "SaveCmd");
    const ReportSettings& s = w.reportEngine()->settings();
    // The report is limited to this calculation's key, since the scratch table could hold rows of
    // other calculations.
    EXPECT_EQ(s.selectionFormula, "{SchMast2.LoanID}='HQ#LC-0001'");
    EXPECT_TRUE(s.reportFileName.endsWith(S("/LoanCalcList.rpt")));
    EXPECT_EQ(s.parameterFields.value(0), "CustName;TAN;True");
    EXPECT_EQ(s.parameterFields.value(5), "LoanTerm;12;True");
    EXPECT_EQ(s.parameterFields.value(8), "DragLoan;Term Loan;True");
    click(w, "CancelCmd");
    // Cancelling after a calculation clears the scratch rows, so they live no longer than the
    // window's work.
    EXPECT_EQ(scratchRows(), 0);
}

TEST_F(CalcScreens, DirectDebitSetupLoadsAndSavesByName)
{
    for (int i = 0; i < 6; ++i)
        if (i != 3) Exec(S("INSERT INTO Systemast (Param, Value) VALUES (?, ?)"), {DirectDebitParam(i), S("V%1").arg(i)});
    ScriptedResponder r;
    ISSetupfrm w;
    show(w);
    EXPECT_EQ(w.txt(2)->text(), "V2");
    EXPECT_EQ(w.txt(3)->text(), "");
    EXPECT_EQ(w.txt(4)->text(), "V4");
    click(w, "SaveCmd");
    EXPECT_EQ(r.texts(), QStringList{S("Sender ID is required, please check !")});
    type(w, "txt_3", S("SEND"));
    r.clear();
    click(w, "SaveCmd");
    EXPECT_EQ(r.texts(), QStringList{S("Direct Debit Setting saved")});
    // No DD-03 row existed before, so saving must add it, while the untouched DD-04 keeps its
    // value.
    EXPECT_EQ(QueryValue(S("SELECT Value FROM Systemast WHERE Param = 'DD-03'")), "SEND");
    EXPECT_EQ(QueryValue(S("SELECT Value FROM Systemast WHERE Param = 'DD-04'")), "V4");
}

TEST_F(CalcScreens, DirectDebitProcessListsTicksAndExports)
{
    const char* settings[] = {"HDR", "DTL01", "TRL", "SENDER0001", "RCV01", "PAYEECO"};
    for (int i = 0; i < 6; ++i) Exec(S("INSERT INTO Systemast (Param, Value) VALUES (?, ?)"), {DirectDebitParam(i), S(settings[i])});
    Exec(S("INSERT INTO CustMast (CustID, CustName, BankAccNo, BankTransferName) VALUES ('C1', 'ALI', '12345-67890', 'REF001')"));
    // C2 differs from C1 in having no transfer name; that is what makes its row impossible to tick
    // further down.
    Exec(S("INSERT INTO CustMast (CustID, CustName, BankAccNo, BankTransferName) VALUES ('C2', 'BOB', '0099', '')"));
    for (const char* c : {"C1", "C2"}) {
        const QString loan = S(c) + S("-001");
        Exec(S("INSERT INTO LoanMast (LoanID, CustID, CompCode, LoanStatus) VALUES (?, ?, 'HQ', 'ACTIVE')"), {loan, S(c)});
        Exec(S("INSERT INTO SchMast (SchID, LoanID, CustID, DueDate, PayableAmt, Payment) VALUES (1, ?, ?, ?, 1234.5, 0)"),
             {loan, S(c), D("29-02-2024")});
    }
    ScriptedResponder r;
    SIProcessfrm w;
    QTemporaryDir dir;
    // The folder chooser is replaced so that no dialog opens and the output lands in a directory
    // deleted with the test.
    w.setFolderChooser([&] { return dir.path(); });
    show(w);
    EXPECT_EQ(child<QLineEdit>(w, "ToDate")->text(), "15-03-2024");
    click(w, "SaveCmd");
    EXPECT_EQ(r.texts(), QStringList{S("Process completed")});
    auto* g = child<QTableWidget>(w, "vsd");
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->item(0, SIProcessfrm::ColDueAmount)->text(), "1,234.50");
    EXPECT_FALSE(g->item(1, SIProcessfrm::ColProceed)->flags() & Qt::ItemIsUserCheckable);
    click(w, "CmdCheckAll");
    EXPECT_EQ(g->item(0, SIProcessfrm::ColProceed)->checkState(), Qt::Checked);
    // Ticking all passes over rows that are not checkable, so C2 stays out of the export and the
    // file has one detail line.
    EXPECT_EQ(g->item(1, SIProcessfrm::ColProceed)->checkState(), Qt::Unchecked);
    r.clear();
    click(w, "SSCommand1");
    EXPECT_EQ(r.texts(), QStringList{S("Bank Deduction Date is required")});
    type(w, "PDate", S("20-03-2024"));
    r.clear();
    // Answers are used in the order queued: Yes goes to the first question, No to the closing one
    // that names the output file.
    r.answer(MsgResYes);
    r.answer(MsgResNo);
    click(w, "SSCommand1");
    ASSERT_EQ(r.texts().size(), 2) << r.lastText().toStdString();
    EXPECT_TRUE(r.lastText().startsWith(S("Output file at "))) << r.lastText().toStdString();
    QFile f(w.lastFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4);   // header, one detail, trailer, and the empty rest after the last CR LF
    // The header carries the server date, 15 March, and not the deduction date of 20 March typed
    // above.
    EXPECT_EQ(lines[0].mid(3 + 24, 8), QByteArray("20240315"));
    // The trailer fields are zero-filled to 10, 20 and 15 digits. The amount is in cents without a
    // point, so 1234.50 becomes 123450.
    EXPECT_EQ(lines[2].mid(3 + 24, 45), QByteArray("0000000003" "00000000000000123450" "000000000007890"));
}

TEST_F(CalcScreens, SettlementPostedAndDeletedThroughTheScreen)
{
    AddSettlementFixture();
    ScriptedResponder r;
    LoanSettlementfrm w;
    show(w);
    EXPECT_EQ(w.windowTitle(), "Loan Settlement - ");
    type(w, "LoanID", S("C1-001"));
    EXPECT_EQ(child<QLineEdit>(w, "LoanBal")->text(), "270.00");
    EXPECT_EQ(child<QLineEdit>(w, "CustName")->text(), "ALI 800101");
    EXPECT_TRUE(child<QPushButton>(w, "Command1")->isEnabled());
    // One cent above the balance of 270.00 is enough to be refused; the 220 typed next leaves a
    // rebate of 270 - 220 = 50.00.
    type(w, "Payment", S("270.01"));
    EXPECT_EQ(r.lastText(), "Payment Amount cannot more than Loan Balance");
    type(w, "Payment", S("220"));
    EXPECT_EQ(child<QLineEdit>(w, "DiscAmt")->text(), "50.00");
    type(w, "PayDate", S("15-3-2024"));
    EXPECT_EQ(child<QLineEdit>(w, "PayDate")->text(), "15-03-2024");
    r.clear();
    r.answer(MsgResYes);
    click(w, "Command1");
    EXPECT_EQ(r.texts(), (QStringList{S("Confirm to Settle Loan Amount 220.00 ?"), S("Loan C1-001 settled")}));
    EXPECT_EQ(child<QLineEdit>(w, "PayID")->text(), "C1-001-002");
    // The button goes off once the settlement is stored, so a second click cannot post it twice.
    EXPECT_FALSE(child<QPushButton>(w, "Command1")->isEnabled());
    EXPECT_EQ(child<QTableWidget>(w, "PaymentRecordDG")->rowCount(), 2);

    click(w, "Command5");
    type(w, "PayID", S("C1-001-002"));
    // The screen shows the balance from before the settlement, though the loan now owes nothing,
    // and the 220.00 received, not the 270 cleared.
    EXPECT_EQ(child<QLineEdit>(w, "LoanBal")->text(), "270.00");
    EXPECT_EQ(child<QLineEdit>(w, "Payment")->text(), "220.00");
    EXPECT_TRUE(child<QLineEdit>(w, "LoanID")->isReadOnly());
    r.clear();
    r.answer(MsgResYes);
    click(w, "Command4");
    EXPECT_EQ(r.texts(), (QStringList{S("Confirm to delete Settlement C1-001-002 ?"), S("Settlement payment deleted")}));
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM PaymentMast")).toInt(), 1);
    EXPECT_EQ(Money::fromText(QueryValue(S("SELECT LoanBal FROM LoanMast"))).value_or(Money()), M("270"));

    // An ordinary payment is no settlement.
    click(w, "Command5");
    r.clear();
    // The lookup runs when Tab leaves the box, so the responder had to be cleared before typing.
    type(w, "PayID", S("C1-001-001"));
    EXPECT_EQ(r.texts(), QStringList{S("Record not found or this is not Settlement Payment")});
    EXPECT_EQ(child<QLineEdit>(w, "PayID")->text(), "");
}

TEST_F(CalcScreens, AFailedRebuildIsReportedAndNeverFollowedBySuccess)
{
    AddSettlementFixture();
    ScriptedResponder r;
    LoanSettlementfrm w;
    show(w);
    type(w, "LoanID", S("C1-001"));
    type(w, "Payment", S("270"));
    type(w, "PayDate", S("15-03-2024"));
    // Renaming a table the rebuild needs makes it fail inside the posting. It is done after the
    // loan has loaded, and undone before the first ASSERT that could end the test.
    Exec(S("ALTER TABLE ChargeMast RENAME TO ChargeMastAway"));
    r.clear();
    r.answer(MsgResYes);
    click(w, "Command1");
    Exec(S("ALTER TABLE ChargeMastAway RENAME TO ChargeMast"));
    // The three prompts are the question, the rebuild's own error and the screen's error; a
    // success message would be a fourth.
    ASSERT_EQ(r.prompts().size(), 3) << r.texts().join(S(" / ")).toStdString();
    EXPECT_EQ(r.prompts()[1].title, "Rebuild Loan");
    EXPECT_TRUE(r.lastText().startsWith(S("An error occur during saving record\n"))) << r.lastText().toStdString();
    EXPECT_TRUE(child<QPushButton>(w, "Command1")->isEnabled());
    // Only the earlier ordinary payment is left, so the posting was rolled back and the enabled
    // button allows another try.
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM PaymentMast")).toInt(), 1);
}

TEST_F(CalcScreens, LoanCalculatorFieldChecksSpeakChineseAndTheRestStaysEnglish)
{
    Exec(S("INSERT INTO LoanTypeMast (LoanTypeID) VALUES ('MONTH')"));
    // Set before the window is built, and set back at the end of the test because TearDown does
    // not touch the language.
    SetLanguage(true);
    ScriptedResponder r;
    LoanCalcfrm w;
    show(w);
    EXPECT_EQ(w.windowTitle(), "Loan Calculation");
    type(w, "LoanAmt", S("12x"));
    EXPECT_EQ(r.texts(), QStringList{S("贷款数额不正确，请检查")});
    child<QLineEdit>(w, "LoanAmt")->clear();
    r.clear();
    click(w, "Command3");
    // The check on leaving a field is in Chinese, while the check made by the Command3 button and
    // the window title stay in English.
    EXPECT_EQ(r.texts(), QStringList{S("Loan Amount is required")});
    SetLanguage(false);
}
