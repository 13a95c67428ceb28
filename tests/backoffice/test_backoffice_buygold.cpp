/*
 * Drives the gold buying screen with typed cells, keys and clicks, then checks both the controls
 * and the stored rows. Answers to message boxes are queued on a ScriptedResponder before the click
 * that raises them, since the click does not return until the prompts are answered. The main test
 * is one long run in which each step starts from the state the last one left: entry, save, a sale
 * written by SQL, save again, refused delete, delete. Signed-in user, hand-over numbers and
 * language are globals, so they are set before a form is constructed.
 */
#include "backoffice/ui/FrmBuyGold.h"
#include "core/language.h"
#include "fixture.h"
#include "support/responder.h"
#include "support/screens.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
// QTableWidget returns null for a cell that was never filled; that reads as empty text here.
QString text(QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }
}

class BuyGoldScreenTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ActionTitle = QStringLiteral("Buy Gold");
        for (const char* g : {"916", "999"}) Exec(QStringLiteral("INSERT INTO GoldTypeMast (GoldID, GoldDesc) VALUES (?, ?)"), {g, g});
        Exec(QStringLiteral("INSERT INTO CustMast (CustID, CustName) VALUES ('C1', 'TAN AH KOW')"));
    }
    // Queues Yes for the confirm question and OK for the result message, in the order they appear,
    // and then clicks Save. It suits saves that get past the checks; a refused save shows one
    // message and needs a single OK.
    void save(ScriptedResponder& r, FrmBuyGold& f)
    {
        r.answer(MsgResYes);
        r.answer(MsgResOk);
        QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    }
};

// A buy typed line by line is saved and numbered; a re-save keeps the sale of a sold line; the
// sold buy cannot be deleted, and once unsold it is deleted with its lines.
TEST_F(BuyGoldScreenTest, SaveResaveAndDeleteThroughTheScreen)
{
    ScriptedResponder r;
    HandOverCustID = QStringLiteral("C1");
    FrmBuyGold f;
    ASSERT_TRUE(showActive(f));
    // The form takes the customer and empties the hand-over, so the next form opened does not pick
    // up the same one.
    EXPECT_TRUE(HandOverCustID.isEmpty());
    EXPECT_EQ(f.CustName->text(), QStringLiteral("TAN AH KOW"));
    EXPECT_EQ(f.CompCode->currentText(), QStringLiteral("HQ"));
    ASSERT_EQ(f.Vsd2->rowCount(), 1);

    // One OK is enough, because the missing date is reported before the confirm question is asked.
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Date is require"));
    typeAndLeave(f.TrxDate, QStringLiteral("05-03-2024"));
    // A date typed without a time is taken as midnight.
    EXPECT_EQ(f.TrxDate->text(), QStringLiteral("05-03-2024 12:00 AM"));
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Pay Amount is require"));

    typeCell(f.Vsd2, 0, FrmBuyGold::ColGold, QStringLiteral("916"));
    EXPECT_EQ(text(f.Vsd2, 0, FrmBuyGold::ColGold), QStringLiteral("916"));
    typeCell(f.Vsd2, 0, FrmBuyGold::ColDesc, QStringLiteral("RING"));
    typeCell(f.Vsd2, 0, FrmBuyGold::ColQty, QStringLiteral("2.6"));
    // Quantities are whole numbers, so 2.6 is rounded to 3.
    EXPECT_EQ(text(f.Vsd2, 0, FrmBuyGold::ColQty), QStringLiteral("3"));
    typeCell(f.Vsd2, 0, FrmBuyGold::ColPrice, QStringLiteral("10.5"));
    typeCell(f.Vsd2, 0, FrmBuyGold::ColWeight, QStringLiteral("3.2"));
    // Price times weight, 10.5 × 3.2 = 33.60; the quantity of 3 does not enter into it.
    EXPECT_EQ(text(f.Vsd2, 0, FrmBuyGold::ColEst), QStringLiteral("33.60"));
    typeCell(f.Vsd2, 0, FrmBuyGold::ColBuy, QStringLiteral("30"));
    EXPECT_EQ(f.TotAmt->text(), QStringLiteral("30.00"));
    // The estimate cannot be edited.
    EXPECT_FALSE(f.Vsd2->item(0, FrmBuyGold::ColEst)->flags() & Qt::ItemIsEditable);
    // A bad amount empties its cell.
    r.answer(MsgResOk);
    typeCell(f.Vsd2, 0, FrmBuyGold::ColBuy, QStringLiteral("x"));
    EXPECT_EQ(r.lastText(), QStringLiteral("Invalid Confirmed Amt"));
    EXPECT_TRUE(text(f.Vsd2, 0, FrmBuyGold::ColBuy).isEmpty());
    // Puts the price back, as the totals below count on this 30.
    typeCell(f.Vsd2, 0, FrmBuyGold::ColBuy, QStringLiteral("30"));

    // Down on the last line adds one; Delete on a line without a gold type drops it unasked.
    f.Vsd2->setCurrentCell(0, FrmBuyGold::ColDesc);
    // Each new line becomes the current one, so a second Down is again on the last line and adds a
    // third.
    QTest::keyClick(f.Vsd2, Qt::Key_Down);
    ASSERT_EQ(f.Vsd2->rowCount(), 2);
    QTest::keyClick(f.Vsd2, Qt::Key_Down);
    ASSERT_EQ(f.Vsd2->rowCount(), 3);
    f.Vsd2->setCurrentCell(2, FrmBuyGold::ColDesc);
    QTest::keyClick(f.Vsd2, Qt::Key_Delete);
    ASSERT_EQ(f.Vsd2->rowCount(), 2);
    typeCell(f.Vsd2, 1, FrmBuyGold::ColGold, QStringLiteral("999"));
    typeCell(f.Vsd2, 1, FrmBuyGold::ColDesc, QStringLiteral("CHAIN"));
    typeCell(f.Vsd2, 1, FrmBuyGold::ColPrice, QStringLiteral("5"));
    typeCell(f.Vsd2, 1, FrmBuyGold::ColWeight, QStringLiteral("2"));
    typeCell(f.Vsd2, 1, FrmBuyGold::ColBuy, QStringLiteral("9"));
    typeAndLeave(f.OtherAmt, QStringLiteral("45"));
    // The lines total 30 + 9 = 39, and 39 − 45 = −6.00: the amount to pay may be negative.
    EXPECT_EQ(f.PayAmt->text(), QStringLiteral("-6.00"));
    // The estimates add up to 33.60 + 5 × 2 = 43.60.
    EXPECT_EQ(f.TotEstAmt->text(), QStringLiteral("43.60"));

    save(r, f);
    EXPECT_EQ(r.lastText(), QStringLiteral("Record Saved"));
    const QString id = f.LoanID->text();
    // The number appears only after the save: the company, then B and a four-digit counter.
    EXPECT_EQ(id, QStringLiteral("HQ#B0001"));
    EXPECT_TRUE(DataChanged);
    {
        const Recordset h = OpenQuery(QStringLiteral("SELECT CustID, UserID, PayAmt, TotEstAmt FROM GoldTransMast WHERE LoanID = ?"), {id});
        ASSERT_EQ(h.rowCount(), 1);
        EXPECT_EQ(h.text(0, QStringLiteral("CustID")), QStringLiteral("C1"));
        // Negative six as stored, in cents, so the sign survives the save.
        EXPECT_EQ(h.money(0, QStringLiteral("PayAmt")), Money::fromCents(-600));
        EXPECT_EQ(h.money(0, QStringLiteral("TotEstAmt")), Money::fromCents(4360));
        const Recordset l = OpenQuery(QStringLiteral("SELECT SeqNo, GoldDesc, Qty FROM LoanCollateral WHERE LoanID = ? ORDER BY SeqNo"), {id});
        ASSERT_EQ(l.rowCount(), 2);
        EXPECT_EQ(l.text(1, QStringLiteral("GoldDesc")), QStringLiteral("CHAIN"));
        EXPECT_EQ(l.integer(0, QStringLiteral("Qty")), 3);
    }

    // The ring is sold; the chain's weight changes, which asks for its buy price again.
    Exec(QStringLiteral("UPDATE LoanCollateral SET SoldAmt = 50, SoldUserID = 'U9' WHERE LoanID = ? AND SeqNo = 1"), {id});
    typeCell(f.Vsd2, 1, FrmBuyGold::ColWeight, QStringLiteral("3"));
    // The estimate follows the new weight, 5 × 3 = 15.00, and the old buy price falls back to zero
    // because it was agreed for another weight.
    EXPECT_EQ(text(f.Vsd2, 1, FrmBuyGold::ColEst), QStringLiteral("15.00"));
    EXPECT_EQ(text(f.Vsd2, 1, FrmBuyGold::ColBuy), QStringLiteral("0.00"));
    typeCell(f.Vsd2, 1, FrmBuyGold::ColBuy, QStringLiteral("14"));
    save(r, f);
    EXPECT_EQ(r.lastText(), QStringLiteral("Record Saved"));
    EXPECT_EQ(f.LoanID->text(), id);
    // Saving again updates the same header and does not add a second buy.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GoldTransMast")), 1);
    {
        const Recordset l = OpenQuery(QStringLiteral("SELECT SeqNo, SoldAmt, SoldUserID, LoanAmt FROM LoanCollateral WHERE LoanID = ? ORDER BY SeqNo"), {id});
        ASSERT_EQ(l.rowCount(), 2);
        EXPECT_EQ(l.money(0, QStringLiteral("SoldAmt")), Money::fromWhole(50));
        EXPECT_EQ(l.text(0, QStringLiteral("SoldUserID")), QStringLiteral("U9"));
        EXPECT_EQ(l.money(1, QStringLiteral("LoanAmt")), Money::fromWhole(14));
        // 30 for the ring and the new 14 for the chain make 44.
        EXPECT_EQ(OpenQuery(QStringLiteral("SELECT TotAmt FROM GoldTransMast WHERE LoanID = ?"), {id}).money(0, QStringLiteral("TotAmt")),
                  Money::fromWhole(44));
    }

    // A sold buy is refused and stays whole.
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.CmdDelete, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Gold of this record has been sold, cannot delete"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LoanCollateral WHERE LoanID = ?"), {id}), 2);
    EXPECT_EQ(f.LoanID->text(), id);

    // Clearing the amount alone makes the buy deletable although SoldUserID still holds U9, so the
    // amount is what marks a line as sold.
    Exec(QStringLiteral("UPDATE LoanCollateral SET SoldAmt = NULL WHERE LoanID = ?"), {id});
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.CmdDelete, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Buy Gold Record Deleted"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GoldTransMast")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LoanCollateral")), 0);
    // After the delete the form no longer holds the number, which is why the next click finds no
    // record.
    EXPECT_TRUE(f.LoanID->text().isEmpty());
    // A buy never saved is reported, not deleted.
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.CmdDelete, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Record not found"));
}

// A buy opened by number shows its lines; a user below level 3 cannot delete; a company the
// user may not use cannot be saved.
TEST_F(BuyGoldScreenTest, OpenByNumberRightsAndRefusedCompany)
{
    // Stored through SaveGoldBuy while the level-4 user is still signed in at HQ; the user is
    // switched only afterwards.
    GoldBuy b;
    b.CompCode = QStringLiteral("HQ");
    b.CustID = QStringLiteral("C1");
    b.UserID = QStringLiteral("U1");
    b.TrxDate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    GoldLine l;
    l.GoldID = QStringLiteral("916");
    l.GoldDesc = QStringLiteral("RING");
    l.LoanAmt = Money::fromWhole(20);
    b.lines << l;
    b.TotAmt = b.PayAmt = Money::fromWhole(20);
    const QString id = SaveGoldBuy(b).LoanID;
    ASSERT_FALSE(id.isEmpty());

    ScriptedResponder r;
    CurrentUserLevel = 2;
    CurrentCompCode = QStringLiteral("BR");
    // The list holds quoted codes separated by commas, ready to stand inside an SQL IN clause.
    UserCompanyList = QStringLiteral("'BR'");
    HandOverLoanID = id;
    FrmBuyGold f;
    ASSERT_TRUE(showActive(f));
    EXPECT_EQ(f.LoanID->text(), id);
    // The buy was stored at 09:00, but loading shows the date alone.
    EXPECT_EQ(f.TrxDate->text(), QStringLiteral("05-03-2024"));
    // C1 is in CustMast, yet this user of BR gets no name for it.
    EXPECT_TRUE(f.CustName->text().isEmpty());
    ASSERT_EQ(f.Vsd2->rowCount(), 1);
    EXPECT_EQ(text(f.Vsd2, 0, FrmBuyGold::ColDesc), QStringLiteral("RING"));
    EXPECT_EQ(f.TotAmt->text(), QStringLiteral("20.00"));
    EXPECT_FALSE(f.CmdDelete->isEnabled());

    // A single OK again: the company is checked before the confirm question.
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("You Cannot Access Company HQ"));
    // The fixture's SetUp does not reset this list, so the test empties it itself.
    UserCompanyList.clear();
}

TEST_F(BuyGoldScreenTest, ChineseCaptions)
{
    // Captions are set when the form is built. The inner block destroys the form before the
    // language is switched back.
    SetLanguage(true);
    {
        FrmBuyGold f;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("买金 - HQ Credit"));
        EXPECT_EQ(f.Label2->text(), QStringLiteral(" 买金日期"));
        EXPECT_EQ(f.SaveCmd->text(), QStringLiteral("储存(&S)"));
        EXPECT_EQ(f.CmdDelete->text(), QStringLiteral("删除(&D)"));
        EXPECT_EQ(f.Vsd2->horizontalHeaderItem(FrmBuyGold::ColGold)->text(), QStringLiteral("金款"));
    }
    SetLanguage(false);
}
