/*
 * Drives the menu, expense, gold sale, supplier and supplier document screens through their own
 * widgets, then checks both what they show and what reached the tables. The fixtures build on
 * BackOfficeTest, adding the rows a screen needs and the ActionTitle it runs under. A test queues
 * its answers in a ScriptedResponder before the Tab, click or cell change that raises a message,
 * and reads the last text afterwards, so that order must be kept. Screens that open another dialog
 * are met by a modal interceptor, which the test puts back once the click returns.
 */
#include "backoffice/gold.h"
#include "core/language.h"
#include "backoffice/suppliers.h"
#include "backoffice/ui/FrmSellGold.h"
#include "backoffice/ui/PersonalEpxFrm.h"
#include "backoffice/ui/SuppTransfrm.h"
#include "backoffice/ui/Supplierfrm.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "fixture.h"
#include "support/responder.h"
#include "support/screens.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// The menu test calls this before it looks anything up, so that HasMenuAction and FindMenuAction
// have the back-office items to find.
void RegisterBackOfficeMenuActions();

namespace {
// Types into a box and leaves it with Tab.
}

// Each menu item opens its screen.
TEST_F(BackOfficeTest, MenuItemsOpenTheirScreens)
{
    RegisterBackOfficeMenuActions();
    // Each pair is a menu item and the class name of the dialog it must open. The two names can
    // differ, as SellGoldMnu opens FrmSellGold, or be the same, as for FrmBuyGold.
    const QList<std::pair<const char*, const char*>> items = {{"PersonalExpMnu", "PersonalEpxFrm"}, {"SellGoldMnu", "FrmSellGold"},
                                                             {"SuppMnu", "Supplierfrm"}, {"SuppTransMnu", "SuppTransfrm"},
                                                             {"FrmBuyGold", "FrmBuyGold"}};
    for (const auto& [item, screen] : items) {
        QString opened;
        // The interceptor is handed the dialog, notes its class and ends it with result 0, so no
        // one has to close it. The name is kept per round: an item that opens nothing leaves it
        // empty and fails, instead of passing on the name from the round before.
        auto prev = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
            opened = QString::fromLatin1(d.metaObject()->className());
            return 0;
        });
        ASSERT_TRUE(HasMenuAction(QString::fromLatin1(item))) << item;
        FindMenuAction(QString::fromLatin1(item))();
        // The lambda holds a reference to this round's string, so it has to be taken out before
        // the round ends.
        SetModalInterceptor(prev);
        EXPECT_EQ(opened, QString::fromLatin1(screen)) << item;
    }
}

// ---- Expenses

class ExpenseScreenTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it is
        // checked here before any SQL is run.
        if (IsSkipped() || HasFatalFailure()) return;
        ActionTitle = QStringLiteral("Expenses");
        // The tests choose the category and the bank by index 0, so one row of each is stored
        // before a screen is built.
        Exec(QStringLiteral("INSERT INTO CashBookCat (CatCode, CatDesc) VALUES ('GEN', 'General')"));
        Exec(QStringLiteral("INSERT INTO BankMast (BankCode, BankName) VALUES ('MBB', 'Bank')"));
    }
};

// Follows one expense from typing to reload. Debit and credit exclude each other: leaving Debit
// with 150 shows 150.00 against a credit of 0.00, and leaving Credit with 40 then puts Debit back
// to 0.00, so the stored row carries a credit of 40.
TEST_F(ExpenseScreenTest, SaveThroughTheScreenKeepsTheNewNumber)
{
    ScriptedResponder r;
    PersonalEpxFrm f;
    ASSERT_TRUE(showActive(f));
    // The day comes first: 5/3/2024 is rewritten as 05-03-2024 when the box is left.
    typeAndLeave(f.ExpDate, QStringLiteral("5/3/2024"));
    EXPECT_EQ(f.ExpDate->text(), QStringLiteral("05-03-2024"));
    f.ExpDesc->setEditText(QStringLiteral("STAMPS"));
    typeAndLeave(f.DebitAmt, QStringLiteral("150"));
    EXPECT_EQ(f.DebitAmt->text(), QStringLiteral("150.00"));
    EXPECT_EQ(f.CreditAmt->text(), QStringLiteral("0.00"));
    typeAndLeave(f.CreditAmt, QStringLiteral("40"));
    EXPECT_EQ(f.DebitAmt->text(), QStringLiteral("0.00"));
    f.CBCat->setCurrentIndex(0);
    // Yes is for the question before the save and OK for the message after it; the answers are
    // queued in the order the messages come.
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Expenses saved"));
    const Recordset rs = OpenQuery(QStringLiteral("SELECT TrxID, CreditAmt, Bank, CompCode, UserID FROM PersonalExp"));
    // This one is an ASSERT because the checks below read row 0.
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(f.TrxID->text(), rs.text(0, QStringLiteral("TrxID")));
    EXPECT_EQ(rs.money(0, QStringLiteral("CreditAmt")), Money::fromWhole(40));
    // No bank was picked on the screen, and the row is stored under CASH.
    EXPECT_EQ(rs.text(0, QStringLiteral("Bank")), QStringLiteral("CASH"));
    // Save is off once the entry is stored, so a second click cannot store it twice. Clearing with
    // Command2 turns it on again.
    EXPECT_FALSE(f.SaveCmd->isEnabled());
    // Cleared, then loaded again by number.
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    EXPECT_TRUE(f.SaveCmd->isEnabled());
    // Leaving the number box loads the stored row, which also locks the company box.
    typeAndLeave(f.TrxID, rs.text(0, QStringLiteral("TrxID")));
    EXPECT_EQ(f.ExpDesc->currentText(), QStringLiteral("STAMPS"));
    EXPECT_FALSE(f.CompCode->isEnabled());
}

// Walks one form from refusal to refusal, mending only the field just complained about so that the
// next check is reached: negative debit, no amount at all, bank without a cheque number. The
// second half repeats this on a stored row with the user's rights taken away.
TEST_F(ExpenseScreenTest, RefusalsKeepTheTableAsItWas)
{
    ScriptedResponder r;
    PersonalEpxFrm f;
    ASSERT_TRUE(showActive(f));
    r.answer(MsgResOk);
    // This refusal comes on leaving the box, not on saving, and the focus has to return to the
    // box.
    typeAndLeave(f.DebitAmt, QStringLiteral("-5"));
    EXPECT_EQ(r.lastText(), QStringLiteral("Debit Amount cannot less then 0"));
    EXPECT_TRUE(f.DebitAmt->hasFocus());
    f.DebitAmt->clear();
    f.ExpDate->setText(QStringLiteral("05-03-2024"));
    f.ExpDesc->setEditText(QStringLiteral("STAMPS"));
    f.CBCat->setCurrentIndex(0);
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Debit or Credit Amount is require"));
    f.DebitAmt->setText(QStringLiteral("10"));
    // Choosing a bank is what makes the cheque number necessary; the save in the test above left
    // the bank alone and was not asked for one.
    f.Bank->setCurrentIndex(0);
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Cheque No is require"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PersonalExp")), 0);
    // A stored row: no edit right and a refused co-signature; no delete right.
    Exec(QStringLiteral("INSERT INTO PersonalExp (CompCode, UserID, TrxDate, TrxDesc, DebitAmt, CreditAmt, CBCat, Bank, ChqNo) "
                        "VALUES ('HQ', 'U1', '2024-03-01', 'OLD', 5, 0, 'GEN', 'CASH', '')"));
    // The insert gives no TrxID, so the number is read back. The count of 0 just above means this
    // is the only row.
    const QString id = QueryValue(QStringLiteral("SELECT TrxID FROM PersonalExp"));
    UserAllowEdit = false;
    UserAllowDelete = false;
    typeAndLeave(f.TrxID, id);
    f.ExpDesc->setEditText(QStringLiteral("CHANGED"));
    // Without the edit right the save asks for a co-signature in a dialog. Result 0 is
    // QDialog::Rejected, so the signature counts as refused.
    auto prev = SetModalInterceptor([](QDialog&) -> std::optional<int> { return 0; });
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    SetModalInterceptor(prev);
    EXPECT_EQ(r.lastText(), QStringLiteral("User U1 Level not allow to edit or delete expenses record"));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Expenses"));
    r.answer(MsgResOk);
    QTest::mouseClick(f.DeleteCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("You are not allow to delete record"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT TrxDesc FROM PersonalExp")), QStringLiteral("OLD"));
}

// ---- Gold sale

class SellGoldScreenTest : public BackOfficeTest {
protected:
    // Stores one buy of two lines, RING and CHAIN, and marks the chain as already sold, so the
    // sale screen has one open line and one that must be left alone.
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ActionTitle = QStringLiteral("Sell Gold");
        GoldBuy b;
        b.CompCode = QStringLiteral("HQ");
        b.CustID = QStringLiteral("C1");
        b.UserID = QStringLiteral("U1");
        // The time matters: the test lists from 31-03-2024 to 31-03-2024, and a search ending at
        // midnight at the start of that day would miss a buy made at 15:30.
        b.TrxDate = QDateTime(QDate(2024, 3, 31), QTime(15, 30));
        // The order sets the line numbers: RING is SeqNo 1 and CHAIN is SeqNo 2, which the update
        // below and the ordered query in the test depend on.
        for (const char* desc : {"RING", "CHAIN"}) {
            GoldLine l;
            l.GoldID = QStringLiteral("916");
            l.GoldDesc = QString::fromLatin1(desc);
            b.lines << l;
        }
        buy_ = SaveGoldBuy(b).LoanID;
        // The chain was sold earlier by another user.
        Exec(QStringLiteral("UPDATE LoanCollateral SET SoldDate = '1999-12-01', SoldAmt = 70, SoldUserID = 'U9' WHERE LoanID = ? AND SeqNo = 2"), {buy_});
    }
    // Loan number of the buy stored in SetUp, used to find its collateral lines.
    QString buy_;
};

TEST_F(SellGoldScreenTest, ListsTheWholeLastDayAndWritesOnlyWhatChanged)
{
    ScriptedResponder r;
    FrmSellGold f;
    ASSERT_TRUE(showActive(f));
    // Nothing has been listed yet, so Save has no line to write and says so.
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Nothing to save"));
    r.answer(MsgResOk);
    QTest::mouseClick(f.CmdGo, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Date From is required"));
    typeAndLeave(f.DateFrom, QStringLiteral("31-03-2024"));
    typeAndLeave(f.DateTo, QStringLiteral("31-03-2024"));
    QTest::mouseClick(f.CmdGo, Qt::LeftButton);
    // Both lines are listed, the sold chain as well as the unsold ring.
    ASSERT_EQ(f.Vsd2->rowCount(), 2);
    EXPECT_FALSE(f.Vsd2->item(0, 2)->flags() & Qt::ItemIsEditable);
    // An amount that is not a number is emptied.
    r.answer(MsgResOk);
    // Setting the cell's text runs the screen's check at once, so the OK had to be queued before
    // this line.
    f.Vsd2->item(0, FrmSellGold::ColSoldAmt)->setText(QStringLiteral("abc"));
    EXPECT_EQ(r.lastText(), QStringLiteral("Invalid Amount"));
    EXPECT_TRUE(f.Vsd2->item(0, FrmSellGold::ColSoldAmt)->text().isEmpty());
    // A valid amount is rewritten with separators and two decimals, 1234.5 becoming 1,234.50; it
    // is read back below as 123450 cents.
    f.Vsd2->item(0, FrmSellGold::ColSoldAmt)->setText(QStringLiteral("1234.5"));
    EXPECT_EQ(f.Vsd2->item(0, FrmSellGold::ColSoldAmt)->text(), QStringLiteral("1,234.50"));
    f.Vsd2->item(0, FrmSellGold::ColSoldDate)->setText(QStringLiteral("2/4/2024"));
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Sell Gold Saved"));
    const Recordset rs = OpenQuery(QStringLiteral("SELECT SoldAmt, SoldUserID, SoldDate FROM LoanCollateral WHERE LoanID = ? ORDER BY SeqNo"), {buy_});
    EXPECT_EQ(rs.money(0, QStringLiteral("SoldAmt")), Money::fromCents(123450));
    EXPECT_EQ(rs.text(0, QStringLiteral("SoldUserID")), QStringLiteral("U1"));
    // The chain was listed but not touched. Had the save written every listed line, its seller
    // would now be U1 instead of U9.
    EXPECT_EQ(rs.text(1, QStringLiteral("SoldUserID")), QStringLiteral("U9"));
    EXPECT_EQ(rs.date(1, QStringLiteral("SoldDate")), QDate(1999, 12, 1));
}

// ---- Suppliers and their documents

class SupplierScreenTest : public BackOfficeTest {
protected:
    // Sets the accounting link and its APINV and APCN accounts, under which the tests look for
    // postings in the accounting database as well as for the supplier rows.
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ActionTitle = QStringLiteral("Supplier");
        Sys.LinkAcc = QStringLiteral("1");
        Exec(QStringLiteral("INSERT INTO LinkAccMast (SeqNo, LinkID, LinkDesc, LinkAccCode, LinkAccDesc) VALUES (1, 'APINV', 'APINV', 'P-100', 'P')"));
        Exec(QStringLiteral("INSERT INTO LinkAccMast (SeqNo, LinkID, LinkDesc, LinkAccCode, LinkAccDesc) VALUES (2, 'APCN', 'APCN', 'C-200', 'C')"));
    }
    // The link setting and the hand-over numbers are globals that outlive a screen. Left filled,
    // they would carry this test's supplier or document into the next one.
    void TearDown() override
    {
        Sys.LinkAcc.clear();
        HandOverSuppID.clear();
        HandOverTransID.clear();
        BackOfficeTest::TearDown();
    }
    // Counts the rows of a table in the accounting database. The table name is joined into the SQL
    // because a name cannot be bound as a parameter, so pass fixed names only.
    static int staged(const char* table)
    {
        return QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table), {}, ConnName::Accounting).toInt();
    }
};

// Goes from a refused save without a name to a numbered supplier, then through the document screen
// and back. The first supplier of company HQ becomes HQ#S0001 and its first document HQ#T0001.
TEST_F(SupplierScreenTest, SaveNumbersPostsTheCreditorAndOpensItsDocuments)
{
    ScriptedResponder r;
    Supplierfrm f;
    ASSERT_TRUE(showActive(f));
    typeAndLeave(f.TrxDate, QStringLiteral("01-03-2024"));
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Supplier Name is required"));
    f.SuppName->setText(QStringLiteral("GOLDSMITH"));
    // The second telephone number is the one that the creditor posting holds in Fax1.
    f.Tel2->setText(QStringLiteral("03-5555"));
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Supplier ID HQ#S0001 saved"));
    EXPECT_EQ(f.SuppID->text(), QStringLiteral("HQ#S0001"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT Fax1 FROM TM_Creditor WHERE AccNo = 'HQ#S0001'"), {}, ConnName::Accounting),
              QStringLiteral("03-5555"));
    // Transactions opens the document screen for this supplier; a saved document lists.
    auto prev = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        // This runs inside the click on cmdInvoice below: the document is filled in and saved
        // here, and the supplier screen goes on when 0 is returned. A dialog of another class is
        // ended untouched.
        auto* t = qobject_cast<SuppTransfrm*>(&d);
        if (!t) return 0;
        EXPECT_EQ(t->SuppID->text(), QStringLiteral("HQ#S0001"));
        EXPECT_EQ(t->SuppName->text(), QStringLiteral("GOLDSMITH"));
        t->TrxDate->setText(QStringLiteral("02-03-2024"));
        t->TransType->setCurrentIndex(t->TransType->findText(QStringLiteral("Invoice")));
        t->TransAmt->setText(QStringLiteral("100"));
        t->TransDesc->setPlainText(QStringLiteral("BANGLES"));
        r.answer(MsgResYes);
        r.answer(MsgResOk);
        QTest::mouseClick(t->SaveCmd, Qt::LeftButton);
        return 0;
    });
    QTest::mouseClick(f.cmdInvoice, Qt::LeftButton);
    SetModalInterceptor(prev);
    EXPECT_EQ(r.lastText(), QStringLiteral("Transaction HQ#T0001 saved"));
    // The list was filled after the document screen closed, with no reload asked for by the test.
    ASSERT_EQ(f.SuppTransDG->rowCount(), 1);
    EXPECT_EQ(f.SuppTransDG->item(0, 0)->text(), QStringLiteral("HQ#T0001"));
    EXPECT_EQ(staged("TM_APInvoice"), 1);
    EXPECT_EQ(staged("TM_APInvoiceDTL"), 1);
    // No delete right: nothing goes.
    UserAllowDelete = false;
    r.answer(MsgResOk);
    QTest::mouseClick(f.CmdDelete, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("You are not allow to delete record"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SupplierMast")), 1);
}

// A creditor posting that fails leaves the supplier saved and says so in the message's own
// words ("Debtor Code").
TEST_F(SupplierScreenTest, AFailedCreditorPostingIsReportedAsNotLinked)
{
    // With the table gone the creditor insert must fail, while the supplier's own table is
    // untouched.
    Exec(QStringLiteral("DROP TABLE TM_Creditor"), {}, ConnName::Accounting);
    ScriptedResponder r;
    Supplierfrm f;
    ASSERT_TRUE(showActive(f));
    typeAndLeave(f.TrxDate, QStringLiteral("01-03-2024"));
    f.SuppName->setText(QStringLiteral("GOLDSMITH"));
    r.answer(MsgResYes);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    // All the texts are searched because the alert is not the last message; the saved message
    // follows it.
    EXPECT_TRUE(r.texts().contains(QStringLiteral("Alert !!\nDebtor Code HQ#S0001 GOLDSMITH not linked"))) << r.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(r.lastText(), QStringLiteral("Supplier ID HQ#S0001 saved"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SupplierMast")), 1);
}

// Takes one document through its life: refused values, saved as an invoice, changed to a payment,
// deleted. The accounting tables are counted after each stored step, since an old posting must go
// when the document changes.
TEST_F(SupplierScreenTest, DocumentChecksOtherSuppliersAndReversals)
{
    Supplier s;
    s.CompCode = QStringLiteral("HQ");
    s.SuppName = QStringLiteral("GOLDSMITH");
    s.TrxDate = QDate(2024, 3, 1);
    const QString mine = SaveSupplier(s).SuppID;
    // The same data is saved twice to get two suppliers, told apart by their numbers alone.
    const QString other = SaveSupplier(s).SuppID;
    SupplierTransRow d;
    d.SuppID = other;
    d.CompCode = QStringLiteral("HQ");
    d.TrxDate = QDate(2024, 3, 2);
    d.TransDesc = QStringLiteral("X");
    d.TransType = QStringLiteral("Invoice");
    d.TransAmt = Money::fromWhole(5);
    const QString othersDoc = SaveSupplierTrans(d).TransID;

    ScriptedResponder r;
    // The document screen takes its supplier from this global, so it is set before the screen is
    // built.
    HandOverSuppID = mine;
    SuppTransfrm f;
    ASSERT_TRUE(showActive(f));
    // Another supplier's document is not loaded.
    r.answer(MsgResOk);
    // The number does exist, but under the other supplier, so the answer is the same as for a
    // missing record and the box is emptied.
    typeAndLeave(f.TransID, othersDoc);
    EXPECT_EQ(r.lastText(), QStringLiteral("Record ") + othersDoc + QStringLiteral(" not found"));
    EXPECT_TRUE(f.TransID->text().isEmpty());
    // Amount and type refusals.
    r.answer(MsgResOk);
    typeAndLeave(f.TransAmt, QStringLiteral("ten"));
    EXPECT_EQ(r.lastText(), QStringLiteral("Invalid amount"));
    EXPECT_TRUE(f.TransAmt->hasFocus());
    f.TrxDate->setText(QStringLiteral("02-03-2024"));
    f.TransType->setCurrentIndex(f.TransType->findText(QStringLiteral("Invoice")));
    f.TransAmt->setText(QStringLiteral("-10"));
    f.TransDesc->setPlainText(QStringLiteral("BANGLES"));
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Invalid amount, Invoice cannot in negative amount"));
    f.TransAmt->setText(QStringLiteral("10"));
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    const QString id = f.TransID->text();
    EXPECT_EQ(r.lastText(), QStringLiteral("Transaction ") + id + QStringLiteral(" saved"));
    EXPECT_EQ(staged("TM_APInvoice"), 1);
    // The type changes: the invoice posting goes, the payment's comes.
    f.TransType->setCurrentIndex(f.TransType->findText(QStringLiteral("Payment")));
    // The sign goes with the type: -10 was refused for an invoice above and is accepted for a
    // payment.
    f.TransAmt->setText(QStringLiteral("-10"));
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(staged("TM_APInvoice"), 0);
    EXPECT_EQ(staged("TM_APPayment"), 1);
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.CmdDelete, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Payment ID ") + id + QStringLiteral(" deleted"));
    EXPECT_EQ(staged("TM_APPayment"), 0);
    // The count is limited to this supplier because the other supplier's document is still stored.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SupplierTrans WHERE SuppID = ?"), {mine}), 0);
}

TEST_F(BackOfficeTest, ChineseCaptionsKeepTheirLetters)
{
    // The language is set before the screens are built, as their captions are read without showing
    // them. The inner block ends their life before English is put back for later tests.
    SetLanguage(true);
    {
        PersonalEpxFrm e;
        EXPECT_EQ(e.Label4->text(), QStringLiteral("收入数额"));
        EXPECT_EQ(e.DeleteCmd->text(), QStringLiteral("删除(&D)"));
        // The supplier, supplier document and gold sale windows keep English captions.
        Supplierfrm s;
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Supplier Profiles"));
        EXPECT_FALSE(s.cmdInvoice->text().contains(QStringLiteral("交易")));
        FrmSellGold g;
        EXPECT_EQ(g.SaveCmd->text(), QStringLiteral("&Save"));
        EXPECT_EQ(g.CustLbl->text(), QStringLiteral("Selling Gold"));
    }
    SetLanguage(false);
}
