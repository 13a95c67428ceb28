/*
 * Drives the two receipt number dialogs with key presses and mouse clicks, then checks the boxes,
 * the prompts and the numbers left in the database. The fixture first saves three payments with
 * their dates out of order, so a renumbering by date can be told from the order of entry. A
 * ScriptedResponder holds the answer to a confirmation, so each answer is set before the click
 * that asks for it. The menu test puts an interceptor in place of the dialogs and records which
 * ones would open.
 */
#include "pay_fixture.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "payments/receiptno/ui/RecalcReceiptNo.h"
#include "payments/receiptno/ui/ReceiptNoFrm.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

void RegisterReceiptNumberMenuActions();

namespace {
template <class T> T* C(QObject& screen, const char* name)
{
    T* w = screen.findChild<T*>(QString::fromLatin1(name));
    if (!w) ADD_FAILURE() << "no control " << name;
    return w;
}
void click(QObject& screen, const char* name) { QTest::mouseClick(C<QPushButton>(screen, name), Qt::LeftButton); }
// Replaces what the box holds, then leaves it by Tab so that the check made on leaving runs. With
// leave false the focus stays in the box, and the next click meets the text as typed.
void type(QDialog& f, const char* box, const QString& text, bool leave = true)
{
    QLineEdit* e = C<QLineEdit>(f, box);
    e->setFocus();
    e->selectAll();
    // Typing an empty text sends no keys, so the selected old text has to be deleted here or it
    // would stay.
    if (!e->text().isEmpty()) QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
    if (leave) QTest::keyClick(e, Qt::Key_Tab);
}

class PayReceiptScreens : public PayTest {
protected:
    void SetUp() override
    {
        PayTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone; without this
        // test the payments below would be saved on an unfinished fixture.
        if (IsSkipped() || HasFatalFailure()) return;
        CurrentCompCode = "HQ";
        // Saved in this order they get R0001, R0002 and R0003, which by payment date reads R0001,
        // R0003, R0002.
        for (const char* d : {"03-06-2024", "02-07-2024", "01-07-2024"}) {
            PaymentSaveInput in = payment(QString::fromLatin1(d), "10");
            ASSERT_TRUE(SavePaymentRecord(in).ok);
        }
    }
    void TearDown() override
    {
        // The interceptor may hold references to a test's local variables, so it must not outlast
        // the test.
        SetModalInterceptor({});
        PayTest::TearDown();
    }
    static QStringList receiptsByDate()
    {
        QStringList out;
        const Recordset rs = OpenQuery("SELECT ReceiptNo FROM PaymentMast ORDER BY PayDate");
        for (int r = 0; r < rs.rowCount(); ++r) out << rs.text(r, 0);
        return out;
    }
};
}

TEST_F(PayReceiptScreens, RestructuringAsksThenRenumbersFromTheStartDate)
{
    ScriptedResponder r;
    RecalcReceiptNo f;
    f.show();
    f.activateWindow();
    // Focus changes reach the boxes reliably in an active window, and the checks on leaving a box
    // depend on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(C<QLabel>(f, "Label1")->text(), "Head Office");
    EXPECT_TRUE(C<QLineEdit>(f, "StartFrom")->isVisible());
    click(f, "SaveCmd");
    EXPECT_EQ(r.lastText(), "Date are required");
    type(f, "TrxDate", "1/7/2024");
    EXPECT_EQ(C<QLineEdit>(f, "TrxDate")->text(), "01-07-2024");
    type(f, "TrxDate", "31-13-2024");
    EXPECT_EQ(r.lastText(), "Invaid Date, please check");
    // Cleared so that the whole list can be compared: the year 2101 must give one prompt, not two.
    r.clear();
    type(f, "TrxDate", "01-01-2101");
    EXPECT_EQ(r.texts(), QStringList{"Invaid Date, please check"});
    type(f, "TrxDate", "01-07-2024");
    type(f, "StartFrom", "R12");
    EXPECT_EQ(r.lastText(), "Number are required");
    type(f, "StartFrom", "100.0");
    EXPECT_EQ(C<QLineEdit>(f, "StartFrom")->text(), "100");
    r.answer(MsgResNo);
    click(f, "SaveCmd");
    EXPECT_EQ(r.lastText(), "Confirm to restructuring payment receipt no from 01-07-2024 and number start from 100 ? ");
    EXPECT_EQ(receiptsByDate(), (QStringList{"R0001", "R0003", "R0002"}));
    r.answer(MsgResYes);
    click(f, "SaveCmd");
    EXPECT_EQ(r.lastText(), "Process completed");
    // The start number is the last one used, so 100 gives R0101 to 1 July and R0102 to 2 July. The
    // June payment lies before the start date and keeps R0001.
    EXPECT_EQ(receiptsByDate(), (QStringList{"R0001", "R0101", "R0102"}));
}

TEST_F(PayReceiptScreens, TheMonthlyCompanyHasNoStartFrom)
{
    Exec("UPDATE CompMast SET YarelReceiptNo = '1' WHERE CompCode = 'HQ'");
    ScriptedResponder r;
    RecalcReceiptNo f;
    f.show();
    EXPECT_FALSE(C<QLineEdit>(f, "StartFrom")->isVisible());
    EXPECT_FALSE(C<QLabel>(f, "Label2")->isVisible());
    type(f, "TrxDate", "01-07-2024");
    r.answer(MsgResYes);
    click(f, "SaveCmd");
    // A further message follows the confirmation, so the confirmation is the last but one.
    EXPECT_EQ(r.texts().at(r.texts().size() - 2), "Confirm to restructuring payment receipt no from 01-07-2024 ? ");
    EXPECT_EQ(receiptsByDate(), (QStringList{"R0001", "202407-0001", "202407-0002"}));
}

TEST_F(PayReceiptScreens, TheLastReceiptNumberScreenShowsAndSetsTheCounter)
{
    ScriptedResponder r;
    {
        ReceiptNoFrm f;
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        EXPECT_EQ(C<QLineEdit>(f, "V")->text(), "3");
        type(f, "V", "R12");
        EXPECT_EQ(r.lastText(), "numberic is required");
        type(f, "V", "", false);
        click(f, "SaveCmd");
        EXPECT_EQ(r.lastText(), "Last Receipt No is required");
        type(f, "V", "12.0");
        EXPECT_EQ(C<QLineEdit>(f, "V")->text(), "12");
        r.answer(MsgResNo);
        click(f, "SaveCmd");
        EXPECT_EQ(r.lastText(), "Confirm to save ? ");
        // Answering No leaves the counter at 3, the number of the third payment from SetUp,
        // although the box shows 12.
        EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ#R'"), "3");
        type(f, "V", "500");
        r.answer(MsgResYes);
        click(f, "SaveCmd");
        EXPECT_EQ(r.lastText(), "Last Receipt No Saved");
    }
    EXPECT_EQ(SavePaymentRecord(payment("05-07-2024", "10")).receiptNo, "R0501");
}

TEST_F(PayReceiptScreens, TheMenuOpensBothScreens)
{
    RegisterReceiptNumberMenuActions();
    QStringList opened;
    SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        opened << d.metaObject()->className();
        // A returned value stands for the dialog's result, so the menu action goes on without
        // waiting for a user.
        return QDialog::Rejected;
    });
    ASSERT_TRUE(HasMenuAction("RestructureReceiptNo"));
    FindMenuAction("RestructureReceiptNo")();
    FindMenuAction("LastReceiptNo")();
    EXPECT_EQ(opened, (QStringList{"RecalcReceiptNo", "ReceiptNoFrm"}));
}
