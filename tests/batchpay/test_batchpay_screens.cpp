/*
 * Drives the three batch payment dialogs with simulated clicks and keys, then checks their grids,
 * their prompts and the database against each other. A ScriptedResponder takes the place of the
 * message boxes: an answer is queued before the click that asks for it, and the texts shown are
 * compared in order. Loan and payment IDs pass between screens through globals such as
 * HandOverLoanID, so a test sets them before a dialog opens and checks or clears them afterwards.
 * The payment screen is replaced by an action that records what it was handed.
 */
#include "batchpay_fixture.h"
#include "batchpay/batchpost.h"
#include "batchpay/ui/PaymentListFrm.h"
#include "batchpay/ui/PaymentReaderfrm.h"
#include "batchpay/ui/SpecialRpt.h"
#include "core/format.h"
#include "core/ui/menuactions.h"
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
class BatchScreens : public BatchPayTest {
protected:
    void SetUp() override
    {
        BatchPayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        a_ = bookLoan("HQ0001");
        b_ = bookLoan("HQ0002");
        opened_.clear();
        // The payment screen is another screen's: a stand-in records how it was opened.
        RegisterMenuAction("PaymentFrm", [this] {
            // The values are copied at the moment of opening, because the caller clears the
            // hand-over again afterwards. value(4) gives an empty string when the list is shorter
            // than five.
            opened_ << HandOverText + "|" + HandOverPayID + "|" + QuickPayValues.value(4) + "|" + (PaymentSaved ? "1" : "0");
        });
    }
    void TearDown() override
    {
        // The registered action holds a pointer to this fixture object, which is destroyed after
        // the test, so it must not stay registered.
        RegisterMenuAction("PaymentFrm", nullptr);
        BatchPayTest::TearDown();
    }
    static void show(QDialog& d)
    {
        d.show();
        d.activateWindow();
        // Focus and key events need an active window. A failed assertion here returns from this
        // helper, not from the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    // Buttons are found by object name, so the names used in these tests must match those set in
    // the dialogs.
    static void click(QDialog& d, const char* name) { QTest::mouseClick(d.findChild<QPushButton*>(name), Qt::LeftButton); }
    static void doubleClick(QTableWidget* g, int row, int col)
    {
        // A cell outside the visible part would give a point the viewport cannot receive, so it is
        // scrolled in first. The rectangle is in viewport coordinates, which is why the events go
        // to the viewport and not to the table.
        g->scrollToItem(g->item(row, col));
        const QPoint at = g->visualItemRect(g->item(row, col)).center();
        // The single click comes first, as with a real mouse, and makes the cell current before
        // the double click arrives.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    }
    // Types into a grid cell as a user does: the first key opens the editor, Enter ends it.
    static void type(QTableWidget* g, int row, int col, const QString& text)
    {
        g->setFocus();
        g->setCurrentCell(row, col);
        QTest::keyClick(g, Qt::Key_F2);
        // indexWidget gives the open editor, or null when the cell did not go into editing. The
        // assertion then stops the helper before keys are sent to nothing.
        QWidget* editor = g->indexWidget(g->currentIndex());
        ASSERT_NE(editor, nullptr) << "no editor at " << row << "," << col;
        // Selecting the old text lets the typed text replace it instead of joining it. Empty text
        // sends no keys at all, so Backspace deletes the selection in that case.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
        if (text.isEmpty()) QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits and closes its editor through the event loop.
        QCoreApplication::processEvents();
    }
    // A cell without an item reads as empty, so comparing with "" does not tell a blank cell from
    // a missing one.
    static QString text(QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }
    static QString fixture(const char* name)
    {
        // The path starts from this source file's own folder, so the source tree has to be there
        // when the tests run.
        return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("fixtures/") + QString::fromLatin1(name));
    }
    // The pbb fixture's lines passed over here, where the branch loan does not exist.
    static QStringList pbbSkipped()
    {
        // The lines not named here, 2, 6 and 10, are the three records that the tests expect in
        // the grid. Of the two invalid dates, one has a 31st of June and the other a month 13.
        return {"Line 1: Not a credit record", "Line 3: Loan ID NOSUCHLOAN not found", "Line 4: Not a credit record",
                "Line 5: Blank line", "Line 7: Not a credit record", "Line 8: Invalid date 2024-6-31",
                "Line 9: Loan ID BR0001-001 not found", "Line 11: Invalid date 2024-13-8"};
    }
    static QStringList items(const QListWidget* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    QString a_, b_;
    QStringList opened_;
};
using R = PaymentReaderfrm;
using D = SpecialRpt;
}

TEST_F(BatchScreens, TheReaderReadsEditsPostsAndOpensThePayment)
{
    ScriptedResponder responder;
    PaymentReaderfrm f;
    show(f);
    // The dialog opens with 20-06-2024 filled in, so the read below needs no typing to find the
    // three due instalments of both loans.
    EXPECT_EQ(f.findChild<QLineEdit*>("DueDate")->text(), "20-06-2024");
    QTableWidget* g = f.grid();
    responder.answer(MsgResYes);
    click(f, "SSCommand2");
    EXPECT_EQ(responder.texts(), QStringList({"Comfirm to load cheque on due payment ?", "Complete reading"}));
    EXPECT_EQ(f.windowTitle(), "Payment Reader - 20-06-2024");
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(text(g, 0, R::ColLoanID), a_);
    // Two rows are listed but the second is number 4, because HQ0001's three due rows are counted
    // before it.
    EXPECT_EQ(text(g, 1, R::ColNo), "4");
    EXPECT_EQ(text(g, 0, R::ColPayment), "93.33");

    responder.clear();
    type(g, 0, R::ColPayment, "1500");
    EXPECT_EQ(text(g, 0, R::ColPayment), "1,500.00");
    // Text that is not an amount is refused with a message, and the cell goes back to its last
    // good value, not to the one first read.
    type(g, 0, R::ColPayment, "abc");
    EXPECT_EQ(responder.texts(), QStringList({"Invalid amount"}));
    EXPECT_EQ(text(g, 0, R::ColPayment), "1,500.00");
    type(g, 0, R::ColPayment, "93.33");
    // Only the first row stays ticked.
    click(f, "CmdUncheckAll");
    // Space toggles the tick of the current cell, so this ticks row 0 again after Uncheck All has
    // cleared both.
    g->setCurrentCell(0, R::ColPay);
    QTest::keyClick(g, Qt::Key_Space);
    ASSERT_EQ(g->item(0, R::ColPay)->checkState(), Qt::Checked);
    ASSERT_EQ(g->item(1, R::ColPay)->checkState(), Qt::Unchecked);

    responder.clear();
    responder.answer(MsgResYes);
    click(f, "SSCommand1");
    EXPECT_EQ(responder.texts(), QStringList({"Confirm to process payment ?", "Process completed\n1 posted, 0 failed"}));
    EXPECT_EQ(text(g, 0, R::ColPayID), a_ + "-001");
    EXPECT_EQ(text(g, 0, R::ColErrMsg), "Payment Done");
    // The posted row turns to the first colour while the unticked row keeps the other one, with no
    // message and no payment.
    EXPECT_EQ(g->item(0, R::ColLoanID)->background().color(), QColor(255, 192, 192));
    EXPECT_TRUE(text(g, 1, R::ColErrMsg).isEmpty());
    EXPECT_EQ(g->item(1, R::ColLoanID)->background().color(), QColor(255, 255, 192));
    // Posting is switched off after a run, so the same grid cannot be posted twice by a second
    // click. It stays off through a new read, as shown further down, until Clear.
    EXPECT_FALSE(f.findChild<QPushButton*>("SSCommand1")->isEnabled());
    EXPECT_FALSE(f.findChild<QProgressBar*>("ProgressBar1")->isVisible());
    EXPECT_EQ(count("PaymentMast"), 1);

    doubleClick(g, 0, R::ColPayID);
    // The third part is empty because the reader hands over the payment ID without filling the
    // quick pay values. The due list, tested below, fills both.
    EXPECT_EQ(opened_, QStringList({"Edit Payment|" + a_ + "-001||0"}));
    EXPECT_TRUE(HandOverText.isEmpty());
    EXPECT_TRUE(HandOverPayID.isEmpty());
    responder.clear();
    // The message column reacts to the double click in its own way: it shows the row's text in an
    // information box instead of opening the payment.
    doubleClick(g, 0, R::ColErrMsg);
    EXPECT_EQ(responder.texts(), QStringList({"Payment Done"}));
    EXPECT_EQ(responder.prompts().first().style & MsgInformation, MsgInformation);
    // Without a payment screen the double click does nothing.
    RegisterMenuAction("PaymentFrm", nullptr);
    doubleClick(g, 0, R::ColPayID);
    // The count is still 1 from the first double click, so the missing action was passed over
    // without an error.
    EXPECT_EQ(opened_.size(), 1);

    // A new read leaves the posting disabled; Clear enables it.
    responder.clear();
    responder.answer(MsgResYes);
    click(f, "SSCommand2");
    EXPECT_FALSE(f.findChild<QPushButton*>("SSCommand1")->isEnabled());
    // Payment 1 is marked as posted, so the loan is listed again with number 2, which is due by
    // the same date.
    EXPECT_EQ(text(g, 0, R::ColSeqNo), "2");
    click(f, "CmdClear");
    EXPECT_TRUE(f.findChild<QPushButton*>("SSCommand1")->isEnabled());
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_EQ(f.windowTitle(), "Payment Reader");
}

TEST_F(BatchScreens, TheReaderRefusesABatchWithAZeroTickedRow)
{
    ScriptedResponder responder;
    PaymentReaderfrm f;
    show(f);
    QTableWidget* g = f.grid();
    responder.answer(MsgResYes);
    click(f, "SSCommand4");
    // Reading everything gives three rows for each of the two loans, so row 4 is the second row of
    // HQ0002.
    ASSERT_EQ(g->rowCount(), 6);
    type(g, 4, R::ColPayment, "0");
    responder.clear();
    responder.answer(MsgResYes);
    click(f, "SSCommand1");
    // The question comes before the check, so a refusal still follows a Yes. One bad row stops the
    // whole batch: the good rows before it are not posted either.
    EXPECT_EQ(responder.texts(), QStringList({"Confirm to process payment ?", "Payment amount required on loan ID " + b_}));
    EXPECT_EQ(count("PaymentMast"), 0);
    // Nothing was posted, so the button stays on and the user can correct the amount and try
    // again.
    EXPECT_TRUE(f.findChild<QPushButton*>("SSCommand1")->isEnabled());
}

TEST_F(BatchScreens, TheReaderReadsABankFileIntoItsColumns)
{
    ScriptedResponder responder;
    PaymentReaderfrm f;
    show(f);
    const QString path = fixture("pbb_collection.txt");
    // chooseFile takes the place of the file dialog, which would otherwise wait for a user. It
    // also checks the title the dialog would carry.
    f.chooseFile = [&](QWidget*, const QString& title) {
        EXPECT_EQ(title, "Select Bank Text File");
        return path;
    };
    responder.answer(MsgResYes);
    click(f, "BankFileCmd");
    // The final message gives the number of skipped lines and then the lines themselves, with the
    // same texts as the list on the form.
    EXPECT_EQ(responder.texts(), QStringList({"Confirm to read bank text report ?",
                                              "Complete reading\n\nLines skipped: 8\n" + pbbSkipped().join('\n')}));
    EXPECT_EQ(items(f.findChild<QListWidget*>("SkippedLines")), pbbSkipped());
    EXPECT_TRUE(f.findChild<QListWidget*>("SkippedLines")->isVisible());
    EXPECT_EQ(f.windowTitle(), "Payment Report Reader - " + path);
    EXPECT_EQ(f.findChild<QLineEdit*>("TextFileName")->text(), path); // the whole path, however long
    QTableWidget* g = f.grid();
    ASSERT_EQ(g->rowCount(), 3); // the branch loan does not exist here
    EXPECT_EQ(text(g, 0, R::ColLoanID), a_);
    EXPECT_EQ(text(g, 0, R::ColPayDate), "03-06-2024");
    EXPECT_EQ(text(g, 1, R::ColPayment), "123.45");
    EXPECT_EQ(text(g, 1, R::ColRefNo), "pbb_collection.txt-006");
    EXPECT_EQ(g->item(1, R::ColPay)->checkState(), Qt::Checked);
    EXPECT_FALSE(g->isColumnHidden(R::ColRefNo));
    // After records have come from a file, reading due payments is switched off. A file that gives
    // no record leaves it on, as the last test shows.
    EXPECT_FALSE(f.findChild<QPushButton*>("SSCommand2")->isEnabled());
}

TEST_F(BatchScreens, TheDueListPostsAQuickPaymentOnceAndThenOpensIt)
{
    ScriptedResponder responder;
    SpecialRpt f;
    show(f);
    f.findChild<QLineEdit*>("DateTo")->setText("20-06-2024");
    responder.answer(MsgResYes);
    click(f, "SaveCmd");
    EXPECT_EQ(responder.texts(), QStringList({"Conform to proceed?", "Process completed"}));
    QTableWidget* g = f.grid();
    ASSERT_EQ(g->rowCount(), 6);

    // The loan's first schedule row, and another row of the same loan.
    int r0 = -1, r1 = -1;
    // Rows are searched by loan and schedule number instead of by a fixed index, so the test does
    // not depend on how the list is sorted. r1 ends up as the last other row of the loan.
    for (int r = 0; r < g->rowCount(); ++r) {
        if (text(g, r, D::ColLoanID) != a_) continue;
        if (text(g, r, D::ColSchID) == "1") r0 = r;
        else r1 = r;
    }
    ASSERT_GE(r0, 0);
    ASSERT_GE(r1, 0);
    responder.clear();
    doubleClick(g, r0, D::ColLoanID);
    // A double click posts only when the row has a payment amount; without one it shows this
    // message and writes nothing.
    EXPECT_EQ(responder.texts(), QStringList({"No Payment, please check"}));
    type(g, r0, D::ColPayment, "93.33");
    type(g, r0, D::ColWithdrawal, "100");
    EXPECT_EQ(text(g, r0, D::ColTotal), "93.33");
    // The refund is the withdrawal less the total: 100.00 - 93.33 = 6.67.
    EXPECT_EQ(text(g, r0, D::ColRefund), "6.67");
    responder.clear();
    type(g, r0, D::ColInterest, "abc");
    EXPECT_EQ(responder.texts(), QStringList({"Invalid Amount"}));
    // The refused text leaves the cell at 0.00, so it adds nothing to the payment posted below.
    EXPECT_EQ(text(g, r0, D::ColInterest), "0.00");

    const QString loan = text(g, r0, D::ColLoanID);
    // Read before the posting, as the checks below need the balance from before the payment:
    // 1120.00 goes to 1026.67.
    const Money before = money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {loan});
    doubleClick(g, r0, D::ColLoanID);
    const QString payId = text(g, r0, D::ColSave);
    EXPECT_EQ(payId, loan + "-001");
    EXPECT_EQ(g->item(r0, D::ColCustomer)->background().color(), QColor(255, 192, 192));
    // The hand-over values are cleared once the payment is saved, so they cannot leak into the
    // next payment. QStringList(5) is a list of five empty strings, not an empty list.
    EXPECT_EQ(QuickPayValues, QStringList(5));
    EXPECT_TRUE(HandOverLoanID.isEmpty());
    EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {loan}), before - m("93.33"));
    // The list follows the payment: the loan's rows show its new balance.
    EXPECT_EQ(Money::parse(text(g, r1, D::ColLoanBal)).value(), before - m("93.33"));
    EXPECT_EQ(text(g, r0, D::ColBalance), "0.00");
    // The full 100.00 withdrawn is stored, not the 93.33 paid. It is compared as a number, so the
    // way the database writes its decimals does not matter.
    EXPECT_EQ(value("SELECT WithdrawAmt FROM PaymentMast WHERE PayID = ?", {payId}).toDouble(), 100.0);

    // The row now carries a payment ID, so the same double click opens that payment instead of
    // posting another. The count of 1 below confirms it.
    doubleClick(g, r0, D::ColLoanID);
    EXPECT_EQ(opened_, QStringList({"Edit Payment|" + payId + "|" + payId + "|0"}));
    EXPECT_EQ(count("PaymentMast"), 1);
    EXPECT_EQ(QuickPayValues, QStringList(5));
}

// A later row of the loan gives the amounts; the payment goes on the loan's oldest unpaid
// row, with the loan's balance as its payable amount.
TEST_F(BatchScreens, AQuickPaymentFromALaterRowGoesOnTheOldestUnpaidRow)
{
    ScriptedResponder responder;
    SpecialRpt f;
    show(f);
    f.findChild<QLineEdit*>("DateTo")->setText("20-06-2024");
    responder.answer(MsgResYes);
    click(f, "SaveCmd");
    QTableWidget* g = f.grid();
    int later = -1;
    for (int r = 0; r < g->rowCount(); ++r)
        if (text(g, r, D::ColLoanID) == a_ && text(g, r, D::ColSchID) != "1") later = r;
    // The loop keeps the last match, so this is the loan's latest due row in list order, while its
    // first row is still unpaid.
    ASSERT_GE(later, 0);
    type(g, later, D::ColPayment, "40.00");
    type(g, later, D::ColInterest, "2.50");
    type(g, later, D::ColLateCharge, "7.00");
    const Money before = money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {a_});
    responder.clear();
    doubleClick(g, later, D::ColLoanID);
    // The new ID appears on the row that was double-clicked, although the payment itself is booked
    // on schedule row 1.
    const QString payId = text(g, later, D::ColSave);
    ASSERT_EQ(payId, a_ + "-001") << responder.texts().join('|').toStdString();
    const Recordset rs = OpenQuery("SELECT SchID, LastDueDate, PayableAmt, IntChargeAmt, DragInt FROM PaymentMast WHERE PayID = ?", {payId});
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.integer(0, "SchID"), 1);
    EXPECT_EQ(rs.date(0, "LastDueDate"), QDate(2024, 4, 1));
    // The payable amount is the whole loan balance of 1120.00, not the 93.33 of the instalment or
    // the 40.00 typed.
    EXPECT_EQ(rs.money(0, "PayableAmt"), before);
    // The late charge of 7.00 goes to IntChargeAmt and the interest of 2.50 to DragInt. The
    // different amounts make a swap of the two columns visible.
    EXPECT_EQ(rs.money(0, "IntChargeAmt"), m("7"));
    EXPECT_EQ(rs.money(0, "DragInt"), m("2.5"));
}

TEST_F(BatchScreens, ThePlannedListKeepsItsMarksThroughEditsAndSaves)
{
    // The mark is written before the dialog opens, so it arrives with the load, and the save at
    // the end has to carry it through. The dialog takes its loan from HandOverLoanID, which must
    // be set first.
    StampPlannedPayment(a_, "1", a_ + "-009");
    HandOverLoanID = a_;
    ScriptedResponder responder;
    PaymentListFrm f;
    show(f);
    QTableWidget* g = f.grid();
    ASSERT_EQ(g->rowCount(), 12);
    EXPECT_EQ(f.findChild<QLineEdit*>("LoanBal")->text(), "0.00");
    EXPECT_EQ(text(g, 0, 4), a_ + "-009");
    type(g, 1, 3, "193.33");
    EXPECT_EQ(f.findChild<QLineEdit*>("LoanBal")->text(), "-100.00");
    // The grid refuses an emptied pay date and restores 01-05-2024, although SavePlannedList
    // itself accepts an empty one.
    type(g, 1, 2, "");
    EXPECT_EQ(responder.texts(), QStringList({"Invalid date"}));
    EXPECT_EQ(text(g, 1, 2), "01-05-2024");

    g->setFocus();
    g->setCurrentCell(11, 1);
    // Insert with the last row current adds a row at the end, numbered 13, with a zero amount. The
    // twelve rows above keep their numbers.
    QTest::keyClick(g, Qt::Key_Insert);
    ASSERT_EQ(g->rowCount(), 13);
    EXPECT_EQ(text(g, 12, 0), "13");
    EXPECT_EQ(text(g, 12, 3), "0.00");
    responder.clear();
    // The question names the row by its date, and a No leaves the grid as it was, with 13 rows.
    responder.answer(MsgResNo);
    g->setCurrentCell(2, 1);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(responder.texts(), QStringList({"Confirm to remove 01-06-2024"}));
    EXPECT_EQ(g->rowCount(), 13);

    responder.clear();
    responder.answer(MsgResYes);
    click(f, "Command1");
    EXPECT_EQ(responder.texts(), QStringList({"Confirm to save Payment Schedule ?", "Payment Schedule saved"}));
    EXPECT_EQ(count("PaymentList", "LoanID = ?", {a_}), 13);
    EXPECT_EQ(value("SELECT PayID FROM PaymentList WHERE LoanID = ? AND SeqNo = 1", {a_}), a_ + "-009");
    EXPECT_EQ(value("SELECT UserID FROM PaymentList WHERE LoanID = ? AND SeqNo = 1", {a_}), "ADM1");
    EXPECT_EQ(money("SELECT PayAmt FROM PaymentList WHERE LoanID = ? AND SeqNo = 2", {a_}), m("193.33"));
    // The new row has no due date and is stored with NULL for it, while its PayID is stored as an
    // empty text.
    EXPECT_EQ(count("PaymentList", "LoanID = ? AND SeqNo = 13 AND DueDate IS NULL AND PayID = ''", {a_}), 1);
    HandOverLoanID.clear();
}

// Remove throws the whole stored list away, a posted row too: the screen and every later
// opening show the schedule's defaults (pay date = due date, payment = instalment, no mark).
TEST_F(BatchScreens, RemoveOfAListWithAPostedRowShowsTheScheduleDefaults)
{
    StampPlannedPayment(a_, "1", a_ + "-009");
    // This makes the stored rows differ from the schedule in both pay date and amount, so a screen
    // that went on showing the stored list could not pass for one showing the defaults.
    Exec("UPDATE PaymentList SET PayDate = NULL, PayAmt = 5 WHERE LoanID = ?", {a_});
    HandOverLoanID = a_;
    // Used twice: right after Remove, and again on a dialog opened later, which loads from the
    // database. The expected dates and amounts come from the schedule table itself, not from fixed
    // values.
    const auto expectDefaults = [&](QTableWidget* g) {
        ASSERT_EQ(g->rowCount(), 12);
        const Recordset sch = OpenQuery("SELECT DueDate, PayableAmt FROM SchMast WHERE LoanID = ? ORDER BY SchID", {a_});
        for (int r = 0; r < 12; ++r) {
            EXPECT_EQ(text(g, r, 0), QString::number(r + 1));
            EXPECT_EQ(text(g, r, 1), FormatDate(sch.value(r, "DueDate"))) << r;
            EXPECT_EQ(text(g, r, 2), text(g, r, 1)) << r;
            EXPECT_EQ(text(g, r, 3), FormatMoney(sch.value(r, "PayableAmt"))) << r;
            for (int c : {4, 5, 6}) EXPECT_EQ(text(g, r, c), "") << r << "," << c;
        }
    };
    {
        ScriptedResponder responder;
        PaymentListFrm f;
        show(f);
        // Makes sure that the mark was on screen before Remove, as its absence afterwards would
        // otherwise prove nothing.
        ASSERT_EQ(text(f.grid(), 0, 4), a_ + "-009");
        responder.answer(MsgResYes);
        click(f, "Command3");
        EXPECT_EQ(responder.texts(), QStringList({"Confirm to delete Payment Schedule ?", "Payment Schedule deleted"}));
        expectDefaults(f.grid());
        EXPECT_EQ(f.findChild<QLineEdit*>("LoanBal")->text(), "0.00");
        click(f, "Command2");
    }
    EXPECT_EQ(count("PaymentList", "LoanID = ?", {a_}), 0);
    ScriptedResponder responder;
    // The first dialog and its responder have ended with their block, so what this one shows comes
    // from a fresh load with no stored list left.
    PaymentListFrm again;
    show(again);
    expectDefaults(again.grid());
    EXPECT_EQ(again.findChild<QLineEdit*>("LoanBal")->text(), "0.00");
    HandOverLoanID.clear();
}

// Read, post, Clear, read again, Select All, post: the records are posted once and show as
// posted, their ticks out of reach.
TEST_F(BatchScreens, TheReaderPostsABankRecordOnce)
{
    ScriptedResponder responder;
    PaymentReaderfrm f;
    show(f);
    f.chooseFile = [](QWidget*, const QString&) { return fixture("pbb_collection.txt"); };
    QTableWidget* g = f.grid();
    auto readFile = [&] {
        responder.answer(MsgResYes);
        click(f, "BankFileCmd");
        ASSERT_EQ(g->rowCount(), 3);
    };
    // Clears the earlier prompts first, so that the comparison sees just this run's question and
    // its result.
    auto post = [&](const QString& done) {
        responder.clear();
        responder.answer(MsgResYes);
        click(f, "SSCommand1");
        EXPECT_EQ(responder.texts(), QStringList({"Confirm to process payment ?", done}));
    };
    readFile();
    post("Process completed\n3 posted, 0 failed");
    QStringList payIds;
    for (int r = 0; r < 3; ++r) payIds << text(g, r, R::ColPayID);
    EXPECT_EQ(count("PaymentMast"), 3);

    // Clear is needed between the two runs: it switches posting on again, which stays off after a
    // run. Without it the second attempt would stop at the button and not test the records.
    click(f, "CmdClear");
    EXPECT_EQ(f.findChild<QListWidget*>("SkippedLines")->count(), 0);
    EXPECT_FALSE(f.findChild<QListWidget*>("SkippedLines")->isVisible());
    readFile();
    // Both ways to tick a row are tried, the button and the Space key, and the checks below expect
    // neither to work on a posted record. The payment IDs must be the ones from the first run.
    click(f, "CmdCheckAll");
    g->setFocus();
    g->setCurrentCell(0, R::ColPay);
    QTest::keyClick(g, Qt::Key_Space);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(text(g, r, R::ColPayID), payIds[r]) << r;
        EXPECT_EQ(text(g, r, R::ColErrMsg), "Payment Done") << r;
        EXPECT_EQ(g->item(r, R::ColPay)->checkState(), Qt::Unchecked) << r;
        EXPECT_EQ(g->item(r, R::ColLoanID)->background().color(), QColor(255, 192, 192)) << r;
    }
    // With no row ticked the run still completes and reports zeros: records posted earlier count
    // neither as posted again nor as failed.
    post("Process completed\n0 posted, 0 failed");
    EXPECT_EQ(count("PaymentMast"), 3);
}

// A file that gives no record says so and leaves Read enabled: a JomPay file through the
// bank button, a binary file.
TEST_F(BatchScreens, TheReaderSaysWhenAFileGivesNoRecord)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray binary;
    // 37 is odd, so the sequence passes through all 256 byte values before it repeats. The 600
    // bytes therefore hold zero bytes, line breaks and bytes above 127.
    for (int i = 0; i < 600; ++i) binary.append(char((i * 37) % 256));
    {
        // The block closes the file, so its bytes are on disk before the dialog opens it.
        QFile bin(dir.filePath("scan.pdf"));
        ASSERT_TRUE(bin.open(QIODevice::WriteOnly));
        bin.write(binary);
    }
    struct Case {
        QString path;
        QString start;
        QString lines;  // the skipped lines, when known here
    };
    // The JomPay file's five skipped lines are known and compared in full. How the binary file
    // falls into lines is left open, so its message is checked up to the count.
    const Case cases[] = {{fixture("jompay_collection.txt"), "No record read from jompay_collection.txt",
                           "\n\nLines skipped: 5\nLine 1: Not a credit record\nLine 2: Not a credit record\n"
                           "Line 3: Not a credit record\nLine 4: Not a credit record\nLine 5: Not a credit record"},
                          {dir.filePath("scan.pdf"), "No record read from scan.pdf\n\nLines skipped: ", {}}};
    for (const Case& c : cases) {
        ScriptedResponder responder;
        PaymentReaderfrm f;
        show(f);
        f.chooseFile = [&](QWidget*, const QString&) { return c.path; };
        responder.answer(MsgResYes);
        click(f, "BankFileCmd");
        // One prompt is the question and the other the result, so a file without records must not
        // bring up further messages.
        ASSERT_EQ(responder.prompts().size(), 2) << c.start.toStdString();
        EXPECT_TRUE(responder.lastText().startsWith(c.start)) << responder.lastText().toStdString();
        if (!c.lines.isEmpty()) EXPECT_EQ(responder.lastText(), c.start + c.lines);
        EXPECT_EQ(responder.prompts().last().style & MsgExclamation, MsgExclamation);
        EXPECT_EQ(f.grid()->rowCount(), 0);
        EXPECT_TRUE(f.findChild<QPushButton*>("SSCommand2")->isEnabled());
        EXPECT_GT(f.findChild<QListWidget*>("SkippedLines")->count(), 0);
    }
}
