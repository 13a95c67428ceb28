// A payment saved, edited and deleted through the payment screen with keys and clicks: the
// row and its numbers, the loan's rebuild, the postings to the accounting package, the
// day-log line, the audit row after the commit and the printed receipt.
#include "support/pdftext.h"
#include "core/ui/menuactions.h"
#include "pay_fixture.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "payments/paymentdelete.h"
#include "payments/ui/PaymentFrm.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// Reads the whole log of the current day anew at each call, so lines written since the last call
// are included. A file that cannot be opened gives an empty text.
QString dayLog()
{
    QFile f(DayLogPath(QDate::currentDate()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Drives the real screen with keys and clicks. The tests share its helpers: open() builds a
// screen, type() and click() work it, and staged() reads what was posted to the accounting tables.
class PaymentSaveEndToEnd : public PayTest {
protected:
    void SetUp() override
    {
        PayTest::SetUp();
        // A skip or fatal failure in the base SetUp does not stop this function by itself, and the
        // inserts below need the database it opens.
        if (IsSkipped() || HasFatalFailure()) return;
        QString err;
        // The posting tables are reached through a connection of their own, so they do not take
        // part in the payment's transaction.
        ASSERT_TRUE(db_->open(ConnName::Accounting, Store::Accounting, true, &err)) << err.toStdString();
        // These master rows include the codes a new payment gets when its boxes are left alone:
        // collection CASH, bank CASH and salesman NIL.
        for (const char* c : {"CASH", "CHEQUE"}) Exec("INSERT INTO CollectInfoMast (CollectInfoID) VALUES (?)", {QString::fromLatin1(c)});
        for (const char* c : {"CASH", "MBB"}) Exec("INSERT INTO BankMast (BankCode) VALUES (?)", {QString::fromLatin1(c)});
        Exec("INSERT INTO SalesmanMast (SalesmanID, TotPayComm) VALUES ('NIL', 0)");
        // PINJAMAN SEMASA is the group a saved payment is expected to carry as its LampiranStatus.
        for (const char* c : {"PINJAMAN SEMASA", "PINJAMAN SELESAI"})
            Exec("INSERT INTO LoanGroupMast (LoanGroupID) VALUES (?)", {QString::fromLatin1(c)});
        // The account 500-100 given here is the one the discount's credit note must show as
        // DebitAccNo.
        Exec("INSERT INTO LinkAccMast (SeqNo, LinkID, LinkDesc, LinkAccCode, LinkAccDesc) VALUES (9, 'PD', 'PD', '500-100', 'x')");
        Exec("UPDATE LoanMast SET PayOutAmt = 1000 WHERE LoanID = ?", {loan_});
        CurrentCompDesc = "Head Office";
        UserAllowDisc = true;
        UserAllowEdit = true;
        // These settings and flags are globals that live as long as the process, so each test sets
        // them again. A PaymentSaved left true by one test would otherwise spoil the checks of the
        // next.
        Sys.LinkAcc = "1";
        Sys.TransLogs = true;
        Sys.CheckHoliday = false;
        PaymentSaved = false;
        DataChanged = false;
        PaymentFrm::PaymentScreenMode.clear();
    }
    // Opens a screen the way the rest of the program does, through the hand-over globals. A new
    // payment is given a loan ID; an edit or a deletion is given a payment ID and an empty loan
    // ID.
    std::unique_ptr<PaymentFrm> open(const QString& mode, const QString& loanId, const QString& payId = {})
    {
        HandOverText = mode;
        HandOverLoanID = loanId;
        HandOverPayID = payId;
        // The hand-over values must be set before the constructor runs and can be cleared right
        // after it, so that they do not leak into the next screen.
        auto f = std::make_unique<PaymentFrm>();
        HandOverLoanID.clear();
        HandOverPayID.clear();
        f->show();
        // A widget gets keyboard focus only in the active window, and the field handling under
        // test depends on focus coming and going.
        QApplication::setActiveWindow(f.get());
        // The template folder is found from this source file's own path, so the tests do not
        // depend on the working directory.
        f->CR2()->setTemplateFolder(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../data/reports"));
        // Printing to a file needs neither a printer nor a preview window. The file lies in a
        // temporary folder of the test, so its absence also proves that nothing was printed.
        f->CR2()->setDestination(ReportDestination::File);
        f->CR2()->setPrintFileName(dir_.filePath(QStringLiteral("receipt.pdf")));
        return f;
    }
    // Fills a box as a user would: enter it, replace the content, and leave with Tab so that
    // whatever the screen does on leaving the field has run before the helper returns. The name
    // must be that of an existing line edit, as the pointer is not checked.
    static void type(PaymentFrm& f, const char* name, const QString& typed)
    {
        QLineEdit* e = f.findChild<QLineEdit*>(QString::fromLatin1(name));
        e->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, typed);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // A mouse click on a disabled button is silently ignored, so the state is checked first. The
    // assertion leaves only this helper; the calling test goes on.
    static void click(PaymentFrm& f, const char* name)
    {
        QPushButton* b = f.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    static QString text(PaymentFrm& f, const char* name) { return f.fieldText(QString::fromLatin1(name)); }
    // Returns one text per row with the columns joined by a bar, so a test can compare whole rows,
    // and their number, in a single expectation.
    static QStringList staged(const char* sql, const QVariantList& binds = {})
    {
        const Recordset rs = OpenQuery(QString::fromLatin1(sql), binds, ConnName::Accounting);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < rs.columnCount(); ++c) {
                // Columns whose name ends in Amount are written with two decimals, so 200 reads as
                // 200.00 however the database returns the number.
                const bool amount = rs.columns().at(c).endsWith(QLatin1String("Amount"), Qt::CaseInsensitive);
                row << (amount ? rs.money(r, rs.columns().at(c)).toPlain(2) : rs.text(r, c));
            }
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    // A new payment of 200.00 with a discount of 5.00, typed and saved.
    QString saveNewPayment(ScriptedResponder& r, PaymentFrm& f)
    {
        // The date is typed as eight digits, day first, and is stored as 10 April 2024.
        type(f, "PayDate", "10042024");
        type(f, "TotPay", "200");
        type(f, "DiscAmt", "5");
        type(f, "Memo1", "first");
        // Messages from opening and typing are dropped, so the list a test looks at begins with
        // the confirmation of the save.
        r.clear();
        // The answer must be queued before the click, because the question is asked while the
        // click is being handled.
        r.answer(MsgResYes);
        click(f, "SaveCmd");
        // The ID is worked out here and not read from the screen: the first payment of a loan ends
        // in -001. Callers use it to check what was really stored.
        return loan_ + QStringLiteral("-001");
    }
    QTemporaryDir dir_;
};
}

TEST_F(PaymentSaveEndToEnd, NewPaymentThroughTheScreen)
{
    ScriptedResponder r;
    auto f = open(PaymentMode::New, loan_);
    // The audit log of an earlier change must not be counted.
    const int auditBefore = QueryValue("SELECT COUNT(*) FROM TransLogs", {}, ConnName::Audit).toInt();
    const QString payId = saveNewPayment(r, *f);
    // The full list is compared, so an extra message fails the test as well as a missing one.
    EXPECT_EQ(r.texts(), (QStringList{"Confirm to save ?", "Payment ID " + payId + " Saved"}));
    EXPECT_EQ(r.lastTitle(), PaymentMode::New);

    // The row, its numbers and the defaults the command filled.
    const Recordset row = OpenQuery("SELECT * FROM PaymentMast WHERE LoanID = ?", {loan_});
    ASSERT_EQ(row.rowCount(), 1);
    EXPECT_EQ(row.text(0, "PayID"), payId);
    // No receipt number was typed, so this one was given by the save.
    EXPECT_EQ(row.text(0, "ReceiptNo"), "R0001");
    // The 200 typed in TotPay is stored in full as PayAmt. The discount of 5 stands beside it and
    // is not taken off, which is why the receipt below shows 195 received.
    EXPECT_EQ(row.money(0, "PayAmt"), m("200"));
    EXPECT_EQ(row.money(0, "DiscAmt"), m("5"));
    EXPECT_EQ(row.date(0, "PayDate").value_or(QDate()), QDate(2024, 4, 10));
    EXPECT_EQ(row.text(0, "Bank"), "CASH");
    EXPECT_EQ(row.text(0, "CollectInfoID"), "CASH");
    EXPECT_EQ(row.text(0, "SalesmanID"), "NIL");
    EXPECT_EQ(row.text(0, "LampiranStatus"), "PINJAMAN SEMASA");
    EXPECT_EQ(row.text(0, "PaymentStatus"), "ACTIVE");
    EXPECT_EQ(row.text(0, "UserID"), "ADM1");
    EXPECT_EQ(row.text(0, "CompCode"), "HQ");
    EXPECT_EQ(row.text(0, "Memo1"), "first");
    EXPECT_TRUE(PaymentSaved);
    EXPECT_TRUE(DataChanged);

    // The loan was rebuilt with the payment: a second rebuild changes nothing.
    EXPECT_EQ(money("SELECT TotPay FROM LoanMast WHERE LoanID = ?", {loan_}), m("200"));
    EXPECT_EQ(value("SELECT LastPaymentNo FROM LoanMast WHERE LoanID = ?", {loan_}), payId);
    // Taken after the save and compared again after the rebuild: a difference would mean that the
    // save left the loan in a state the rebuild does not agree with.
    const QStringList state = loanState();
    {
        // The loan is rebuilt before its customer, and both are committed together.
        Transaction tx;
        RebuildPaymentLoan(loan_);
        RebuildPaymentCustomer("HQ0001");
        tx.commit();
    }
    EXPECT_EQ(loanState(), state);

    // The screen shows the saved payment with its receipt number; Save waits for Clear.
    EXPECT_EQ(text(*f, "PayID"), payId);
    EXPECT_EQ(text(*f, "ReceiptNo"), "R0001");
    EXPECT_FALSE(f->findChild<QPushButton*>("SaveCmd")->isEnabled());
    // After the save the screen is on its first tab.
    EXPECT_EQ(f->findChild<QTabWidget*>("SSTab1")->currentIndex(), 0);

    // Postings: the payment and the discount's credit note, both under the payment ID.
    EXPECT_EQ(staged("SELECT DocNo, DebtorCode, Description, PaymentMethod, PaymentAmount FROM TM_ARPayment"),
              QStringList{payId + "|HQ0001|Installment Payment From TAN AH KOW|CASH|200.00"});
    EXPECT_EQ(staged("SELECT DocNo, Description, DebitAccNo, Amount FROM TM_ARCN"),
              QStringList{payId + "|Discount on Interest|500-100|5.00"});
    // The day-log line and the audit row of the committed payment.
    EXPECT_TRUE(dayLog().contains("[ADM1] New Payment - Collection ID " + payId + " Saved")) << dayLog().toStdString();
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogs WHERE TrxID = ?", {payId}, ConnName::Audit).toInt(), 1);
    // The total is checked besides the row for this payment, so that an additional audit row under
    // some other ID would be noticed.
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogs", {}, ConnName::Audit).toInt(), auditBefore + 1);

    // The receipt of the saved payment.
    r.clear();
    click(*f, "CmdPrint");
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();
    // Text taken from a PDF can contain line breaks and runs of spaces. simplified() turns them
    // into single spaces so that whole phrases can be searched for.
    const QString receipt = PdfText(dir_.filePath("receipt.pdf")).simplified();
    // What the screen and the posting name the payment is applied to the loan; the borrower
    // handed over that less the discount.
    for (const QString& v : {QStringLiteral("R0001"), payId, loan_, QStringLiteral("10-04-2024"),
                             QStringLiteral("Applied to loan 200.00"), QStringLiteral("Less discount given 5.00"),
                             QStringLiteral("Total received 195.00"), QStringLiteral("TAN AH KOW")})
        EXPECT_TRUE(receipt.contains(v)) << v.toStdString() << "\n" << receipt.toStdString();
}

TEST_F(PaymentSaveEndToEnd, EditAndDeleteThroughTheScreen)
{
    ScriptedResponder r;
    // Kept outside the blocks, because each block destroys its screen before the next one opens,
    // as when a user closes and reopens it.
    QString payId;
    {
        auto f = open(PaymentMode::New, loan_);
        payId = saveNewPayment(r, *f);
    }
    {
        auto f = open(PaymentMode::Edit, {}, payId);
        type(*f, "DiscAmt", "0");
        type(*f, "PayAmt", "150");
        r.clear();
        r.answer(MsgResYes);
        click(*f, "SaveCmd");
        // An edit asks its own question, which names the payment, where a new payment is only
        // asked to be confirmed.
        EXPECT_EQ(r.texts(), (QStringList{"confirm to Save Payment ID " + payId + " ?", "Payment ID " + payId + " Saved"}));
        EXPECT_EQ(money("SELECT PayAmt FROM PaymentMast WHERE PayID = ?", {payId}), m("150"));
        // The total is 150 and not 200 + 150: the edited payment takes the place of its earlier
        // amount.
        EXPECT_EQ(money("SELECT TotPay FROM LoanMast WHERE LoanID = ?", {loan_}), m("150"));
        // An edit replaces the credit note, with a discount of 0 too.
        EXPECT_EQ(staged("SELECT DocNo, Amount FROM TM_ARCN"), QStringList{payId + "|0.00"});
        // One row is expected, so the posting was replaced under the same document number and not
        // added a second time.
        EXPECT_EQ(staged("SELECT DocNo, PaymentAmount FROM TM_ARPayment"), QStringList{payId + "|150.00"});
        EXPECT_TRUE(dayLog().contains("[ADM1] Edit Payment - Collection ID " + payId + " Saved"));
        EXPECT_EQ(text(*f, "PayID"), payId);
        EXPECT_FALSE(f->findChild<QPushButton*>("SaveCmd")->isEnabled());
    }
    {
        auto f = open(PaymentMode::Delete, {}, payId);
        r.clear();
        r.answer(MsgResYes);
        click(*f, "SaveCmd");
        EXPECT_EQ(r.texts(), (QStringList{"Confirm to delete Payment ID " + payId + " ?", "Payment ID " + payId + " Deleted"}));
        EXPECT_EQ(count("PaymentMast", "PayID = ?", {payId}), 0);
        // It was the loan's only payment, so the total goes back to zero.
        EXPECT_EQ(money("SELECT TotPay FROM LoanMast WHERE LoanID = ?", {loan_}), Money());
        EXPECT_TRUE(dayLog().contains("[ADM1] Delete Payment - Collection ID " + payId + " Deleted"));
        // A deletion empties the screen, whereas the edit above leaves its payment shown.
        EXPECT_EQ(text(*f, "PayID"), "");
        EXPECT_EQ(text(*f, "LoanID"), "");
    }
}

TEST_F(PaymentSaveEndToEnd, RefusedReceiptNumberStoresNothingAndPrintsNothing)
{
    // The number R0009 is held by a payment of another loan, so the duplicate check has to look
    // beyond the loan on the screen.
    Exec("INSERT INTO PaymentMast (PayID, LoanID, CustID, CompCode, ReceiptNo, PaymentStatus) VALUES ('X-1', 'X', 'HQ0001', 'HQ', "
         "'R0009', 'ACTIVE')");
    ScriptedResponder r;
    auto f = open(PaymentMode::New, loan_);
    type(*f, "ReceiptNo", "R0009");
    type(*f, "PayDate", "10042024");
    type(*f, "TotPay", "200");
    r.clear();
    r.answer(MsgResYes);
    click(*f, "SaveCmd");
    // The question comes first and the refusal second: the duplicate is found only after the user
    // has said yes.
    EXPECT_EQ(r.texts(), (QStringList{"Confirm to save ?", "Same Receipt No detected - R0009"}));
    // This message carries the company description set in SetUp after the mode; the confirmation
    // and the saved message of a normal save end under the mode alone.
    EXPECT_EQ(r.lastTitle(), "New Payment - Head Office");
    EXPECT_EQ(count("PaymentMast", "LoanID = ?", {loan_}), 0);
    EXPECT_FALSE(PaymentSaved);
    EXPECT_TRUE(staged("SELECT DocNo FROM TM_ARPayment").isEmpty());
    // No ID of the rolled-back save is left to print.
    EXPECT_EQ(text(*f, "PayID"), "");
    r.clear();
    click(*f, "CmdPrint");
    // Without a payment ID on the screen Print shows no message, and the next check makes sure
    // that no file was written either.
    EXPECT_TRUE(r.texts().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("receipt.pdf")));
    // A free number then saves the same screen.
    type(*f, "ReceiptNo", "R0010");
    r.clear();
    r.answer(MsgResYes);
    click(*f, "SaveCmd");
    // The number is still -001, so the refused attempt used none up. value(1) gives an empty text
    // if there are fewer messages, which fails the comparison without a crash.
    EXPECT_EQ(r.texts().value(1), "Payment ID " + loan_ + "-001 Saved");
    EXPECT_EQ(value("SELECT ReceiptNo FROM PaymentMast WHERE LoanID = ?", {loan_}), "R0010");
}

TEST_F(PaymentSaveEndToEnd, FailedPostingLeavesThePaymentSavedAndNothingStaged)
{
    // The discount of 5 needs a credit note, and with its table gone that posting fails although
    // the payment's own posting can be written.
    Exec("DROP TABLE TM_ARCN", {}, ConnName::Accounting);
    ScriptedResponder r;
    auto f = open(PaymentMode::New, loan_);
    const QString payId = saveNewPayment(r, *f);
    // Four messages in this order: the question, the database error, the alert that names the
    // payment, and the normal message that it was saved. The size is asserted first because the
    // entries are read by index.
    ASSERT_EQ(r.texts().size(), 4) << r.texts().join("|").toStdString();
    EXPECT_EQ(r.texts()[0], "Confirm to save ?");
    // Only the beginning is compared, since the rest is the error text that comes with the
    // failure.
    EXPECT_TRUE(r.texts()[1].startsWith("an error occur on linkage to accounting system\n"));
    EXPECT_EQ(r.texts()[2], "Alert !!\nPayment ID " + payId + " from TAN AH KOW not linked");
    EXPECT_EQ(r.prompts()[2].title, "New Payment - Head Office");
    EXPECT_EQ(r.texts()[3], "Payment ID " + payId + " Saved");
    // The payment's posting went back with the refused credit note.
    EXPECT_TRUE(staged("SELECT DocNo FROM TM_ARPayment").isEmpty());
    // The payment was committed on its own, so the failed posting does not take it back.
    EXPECT_EQ(count("PaymentMast", "PayID = ?", {payId}), 1);
    EXPECT_EQ(money("SELECT TotPay FROM LoanMast WHERE LoanID = ?", {loan_}), m("200"));
}

TEST_F(PaymentSaveEndToEnd, BatchChargesListedForThePayDateAreWaivedWithTheNewPayment)
{
    // Adds a batch charge with OrgAmt 0, so an OrgAmt that is filled later can only come from the
    // waiver.
    auto add = [this](const char* id, const QDate& d, const char* amount) {
        Exec("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CustID, PType, ChargeAmt, OrgAmt) VALUES (?, ?, ?, 'HQ0001', "
             "'Batch', ?, 0)",
             {QString::fromLatin1(id), d, loan_, QString::fromLatin1(amount)});
    };
    // W1 lies after the pay date of 10 April and before the next due date of 1 May, so it is
    // listed. W2 falls on the pay date itself and is not.
    add("W1", QDate(2024, 4, 20), "6");
    add("W2", QDate(2024, 4, 10), "5");
    ScriptedResponder r;
    auto f = open(PaymentMode::New, loan_);
    ASSERT_EQ(text(*f, "NextDueDate"), "01-05-2024");
    type(*f, "PayDate", "10042024");
    QPushButton* list = f->findChild<QPushButton*>("ListCmd");
    // isHidden() asks about the button itself; isVisible() would also depend on whether the tab or
    // window around it is showing.
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(list->text(), "1 Late Charge Found");
    // The list button hands the charges found to the batch listing.
    static QStringList listed;
    // The list is static because the registered action can outlive this test, and a reference to a
    // local variable would then dangle.
    RegisterMenuAction("BatchListfrm", [] { listed = HandOverBatchChargeIDs; });
    click(*f, "ListCmd");
    EXPECT_EQ(listed, QStringList{"W1"});
    type(*f, "TotPay", "200");
    r.clear();
    r.answer(MsgResYes);
    click(*f, "SaveCmd");
    ASSERT_EQ(r.texts().value(1), "Payment ID " + loan_ + "-001 Saved");
    // Waiving moves the amount: ChargeAmt goes from 6 to 0, and the 6 is kept in OrgAmt. W2 keeps
    // its 5.
    EXPECT_EQ(money("SELECT ChargeAmt FROM ChargeMast WHERE ChargeID = 'W1'"), Money());
    EXPECT_EQ(money("SELECT OrgAmt FROM ChargeMast WHERE ChargeID = 'W1'"), m("6"));
    EXPECT_EQ(money("SELECT ChargeAmt FROM ChargeMast WHERE ChargeID = 'W2'"), m("5"));
}

TEST_F(PaymentSaveEndToEnd, FailedDeletionShowsOnlyItsError)
{
    ScriptedResponder r;
    QString payId;
    {
        auto f = open(PaymentMode::New, loan_);
        payId = saveNewPayment(r, *f);
    }
    // The screen has to load the payment before the row is removed, as the test is about a
    // deletion that finds nothing left to delete.
    auto f = open(PaymentMode::Delete, {}, payId);
    // Another workstation deletes the payment while it is on the screen.
    Exec("DELETE FROM PaymentMast WHERE PayID = ?", {payId});
    r.clear();
    r.answer(MsgResYes);
    click(*f, "SaveCmd");
    // Two messages only, the question and the error; a third would mean that the deletion was also
    // reported as done.
    ASSERT_EQ(r.texts().size(), 2) << r.texts().join("|").toStdString();
    EXPECT_EQ(r.texts()[0], "Confirm to delete Payment ID " + payId + " ?");
    // The expected start is built with an empty detail and trimmed, so it matches whatever detail
    // the real message adds after it.
    EXPECT_TRUE(r.texts()[1].startsWith(PaymentDeleteErrorMessage(QString()).trimmed())) << r.texts()[1].toStdString();
    EXPECT_EQ(r.lastTitle(), PaymentMode::Delete);
    EXPECT_FALSE(f->PaymentSaveOk);
    EXPECT_FALSE(dayLog().contains("Delete Payment - Collection ID " + payId + " Deleted"));
    // The failed deletion leaves the payment on the screen, unlike a successful one, which clears
    // it.
    EXPECT_EQ(text(*f, "PayID"), payId);
}

TEST_F(PaymentSaveEndToEnd, ARefusedSaveStoresNothingAndPrintsNoReceipt)
{
    ScriptedResponder r;
    auto f = open(PaymentMode::New, loan_);
    type(*f, "PayDate", "10042024");
    // A negative instalment typed and saved with the button's letter, the focus still in its box.
    QLineEdit* pay = f->findChild<QLineEdit*>("PayAmt");
    // The type() helper is not used here because its Tab would leave the box, and the point is a
    // save made while the cursor is still in it.
    pay->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    pay->selectAll();
    QTest::keyClicks(pay, "-50");
    // A yes is queued although no question should come. Should the check fail to stop the save, it
    // would run on and show in the message list and the row count.
    r.answer(MsgResYes);
    QTest::keyClick(pay, Qt::Key_S, Qt::AltModifier);
    QTest::qWait(300); // a mnemonic clicks its button as a short animation
    EXPECT_EQ(r.texts(), QStringList{"Invalid Amount, Please check"});
    EXPECT_EQ(r.lastTitle(), PaymentMode::New);
    // The user is left in the box that has to be corrected.
    EXPECT_TRUE(f->findChild<QLineEdit*>("PayAmt")->hasFocus());
    EXPECT_EQ(count("PaymentMast"), 0);
    // The balance is still the loan's full 1120, so the refused amount did not reach the loan
    // either.
    EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {loan_}), m("1120"));
    EXPECT_EQ(text(*f, "PayID"), "");
    EXPECT_FALSE(PaymentSaved);
    // No payment on the screen: Print (the amount mended first) gives a beep and no receipt.
    pay->selectAll();
    QTest::keyClicks(pay, "50");
    r.clear();
    click(*f, "CmdPrint");
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("receipt.pdf")));
}
