/*
 * Drives the cash book form through its own widgets and checks both the messages it shows and the
 * balances and rows left in the database. The fixture adds a category, a helper types an entry
 * into the form, and simulated clicks and Tab presses run the handlers. Replies to message boxes
 * are scripted before the action that raises them. The tests cover the save, edit and delete
 * cycle, refusals for bad input or missing rights, and the Chinese captions.
 */
#include "backoffice/ui/CashBookFrm.h"
#include "core/language.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "core/ui/modal.h"
#include "fixture.h"
#include "support/responder.h"
#include <QApplication>
#include <QTest>

namespace {
// The cash book's controls by name.
struct CashBookUi {
    // findChild gives null when no child has both that object name and that type, so renaming a
    // control in the form breaks these tests at first use. The form keeps ownership, so this
    // struct must not outlive it.
    explicit CashBookUi(QWidget& f)
    {
        auto c = [&](const char* n) { return f.findChild<QComboBox*>(QString::fromLatin1(n)); };
        auto e = [&](const char* n) { return f.findChild<QLineEdit*>(QString::fromLatin1(n)); };
        auto b = [&](const char* n) { return f.findChild<QPushButton*>(QString::fromLatin1(n)); };
        CompCode = c("CompCode"); TranType = c("TranType"); CBCat = c("CBCat");
        TranDesc = e("TranDesc"); TranAmt = e("TranAmt"); CashBookNo = e("CashBookNo");
        SaveCmd = b("SaveCmd"); Command1 = b("Command1");
        Label4 = f.findChild<QLabel*>(QStringLiteral("Label4"));
    }
    QComboBox *CompCode, *TranType, *CBCat;
    QLineEdit *TranDesc, *TranAmt, *CashBookNo;
    QPushButton *SaveCmd, *Command1;
    QLabel* Label4;
};
}

class CashBookScreenTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked here before the database is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        ActionTitle = QStringLiteral("Cash Book");
        Exec(QStringLiteral("INSERT INTO CashBookCat (CatCode, CatDesc) VALUES ('GEN', 'General')"));
    }
    static void fill(CashBookFrm& f, const char* type, const char* amt)
    {
        CashBookUi x(f);
        CashBookUi* u = &x;
        // findText gives -1 for a missing entry, which would leave the box with no selection.
        u->CompCode->setCurrentIndex(u->CompCode->findText(QStringLiteral("HQ")));
        u->TranType->setCurrentIndex(u->TranType->findText(QString::fromLatin1(type)));
        u->CBCat->setCurrentIndex(0);
        u->TranDesc->setText(QStringLiteral("FLOAT"));
        u->TranAmt->setText(QString::fromLatin1(amt));
    }
};

TEST_F(CashBookScreenTest, SaveEditAndDeleteMoveTheBalancesByTheirOwnAmount)
{
    ScriptedResponder r;
    CashBookFrm f;
    CashBookUi u(f);
    f.show();
    QApplication::setActiveWindow(&f);
    // Focus moves reliably only in an active window, and the Tab step below depends on that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    fill(f, "Cash In", "100");
    // Replies go in before the click because mouseClick returns only after the handler has run:
    // Yes first, then OK.
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(u.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Cash Book Transaction saved"));
    EXPECT_EQ(balance("HQ", "CashInHand"), Money::fromWhole(600));
    const QString id = QueryValue(QStringLiteral("SELECT DocID FROM CashBook"));
    // Load by number, leaving the box with Tab.
    u.CashBookNo->setFocus();
    u.CashBookNo->setText(id);
    QTest::keyClick(u.CashBookNo, Qt::Key_Tab);
    EXPECT_EQ(u.TranAmt->text(), QStringLiteral("100.00"));
    u.TranAmt->setText(QStringLiteral("40"));
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(u.SaveCmd, Qt::LeftButton);
    // An edit replaces the old amount: 600 - 100 + 40 = 540, where adding on top would give 640.
    EXPECT_EQ(balance("HQ", "CashInHand"), Money::fromWhole(540));
    u.CashBookNo->setText(id);
    ASSERT_TRUE(f.LoadCashBookEntry());
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(u.Command1, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Cash book transaction ") + id + QStringLiteral(" deleted, please recalculate your cash book balance"));
    // The delete takes back the edited 40, so 540 returns to 500; using the original 100 would
    // give 440.
    EXPECT_EQ(balance("HQ", "CashInHand"), Money::fromWhole(500));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CashBook")), 0);
}

TEST_F(CashBookScreenTest, RightsAndChecks)
{
    ScriptedResponder r;
    CashBookFrm f;
    CashBookUi u(f);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    fill(f, "Cash In", "-5");
    // One reply is enough, as the refusal is expected without a Yes/No question first.
    r.answer(MsgResOk);
    QTest::mouseClick(u.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Amount cannot be -5"));
    fill(f, "Cash In", "100");
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(u.SaveCmd, Qt::LeftButton);
    const QString id = QueryValue(QStringLiteral("SELECT DocID FROM CashBook"));
    UserAllowEdit = false;
    UserAllowDelete = false;
    ModalInterceptor prev = SetModalInterceptor([](QDialog&) -> std::optional<int> { return 0; });  // co-signature refused
    u.CashBookNo->setText(id);
    ASSERT_TRUE(f.LoadCashBookEntry());
    u.TranAmt->setText(QStringLiteral("900"));
    r.answer(MsgResOk);
    QTest::mouseClick(u.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("User U1 Level not allow to edit or delete record"));
    r.answer(MsgResOk);
    QTest::mouseClick(u.Command1, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("You are not allow to delete record"));
    SetModalInterceptor(prev);
    // Still 500 + 100: an accepted edit to 900 would show 1400, and a delete 500.
    EXPECT_EQ(balance("HQ", "CashInHand"), Money::fromWhole(600));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CashBook")), 1);
    // Letters in the number box keep the focus there.
    u.CashBookNo->setText(QStringLiteral("ab"));
    u.CashBookNo->setFocus();
    r.answer(MsgResOk);
    QTest::keyClick(u.CashBookNo, Qt::Key_Tab);
    EXPECT_EQ(r.lastText(), QStringLiteral("numeric is require, Please check"));
}

TEST_F(CashBookScreenTest, ChineseCaptions)
{
    // Set before the form is built, since the captions are read straight after construction.
    SetLanguage(true);
    CashBookFrm f;
    CashBookUi u(f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("资金流动"));
    EXPECT_EQ(u.Label4->text(), QStringLiteral("流动数额"));
    EXPECT_EQ(u.SaveCmd->text(), QStringLiteral("储存(&S)"));
    // The EXPECT checks above do not return on failure, so a mismatch still reaches this reset.
    SetLanguage(false);
}
