// The payment records tab driven by keys and the mouse: ticks and the Delete key, the double
// click that opens a payment, and the charges grids with the batch's late interest by month.
#include "loanfixture.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "loans/record/ui/NewLoanFrm.h"
#include "users/password.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <functional>

namespace {
// The registered action looks this up when it runs, so a test can change what the payment window
// does without registering again. While it is null the action does nothing.
std::function<void()> g_paymentWindow;
void registerPaymentWindow()
{
    RegisterMenuAction(QStringLiteral("PaymentFrm"), [] {
        if (g_paymentWindow) g_paymentWindow();
    });
}

// Answers the own-password prompt by typing a password and pressing OK.
struct PasswordAnswer {
    // Read when the prompt opens, not when the object is built, so a test can change it between
    // two prompts.
    QString typed;
    int shown = 0;
    ModalInterceptor previous;
    explicit PasswordAnswer(QString t) : typed(std::move(t))
    {
        // The lambda holds this object's address, so the object must stay in place while it is
        // installed. SetModalInterceptor hands back the interceptor it replaces, which the
        // destructor puts back; nested objects must therefore end in reverse order.
        previous = SetModalInterceptor([this](QDialog& d) -> std::optional<int> {
            // An empty optional leaves the other dialogs unanswered here.
            if (d.objectName() != QLatin1String("AccessPasswordFrm")) return std::nullopt;
            ++shown;
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("Text1")), typed);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("CmdOK")), Qt::LeftButton);
            // The result is the one the dialog reached after the click, so whether the password
            // fits is decided by the code under test and not by this helper.
            return d.result();
        });
    }
    ~PasswordAnswer() { SetModalInterceptor(previous); }
};

QStringList column(QTableWidget* g, int c)
{
    QStringList out;
    // A cell without an item gives an empty string, so the list has one entry per row and can be
    // compared by position.
    for (int r = 0; r < g->rowCount(); ++r) out << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return out;
}

// Space toggles the box of the current cell, so a second call on the same row takes the tick away
// again.
void tick(QTableWidget* g, int row)
{
    g->setFocus();
    g->setCurrentCell(row, 0);
    QTest::keyClick(g, Qt::Key_Space);
}
}

class LoanPaymentsTest : public LoanTest {
protected:
    void SetUp() override
    {
        LoanTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone; without this
        // test the inserts below would still run.
        if (IsSkipped() || HasFatalFailure()) return;
        // ADM1 gets payment access and the digest of "pw1", the password that the delete tests
        // type into the prompt.
        Exec("INSERT INTO UserMast (UserID, UserDept, AccessPayment) VALUES ('ADM1', ?, 1)", {PasswordDigest("pw1")});
        // Payment i falls on the first of month i + 3 and leaves 5900 - 100 * i. For i = 2 that is
        // P002 on 2024-05-01 with receipt OR2 and a balance of 5700. The literal 0 in the date
        // holds for months up to 9, so more than six payments need another pattern.
        for (int i = 1; i <= 5; ++i)
            Exec("INSERT INTO PaymentMast (PayID, LoanID, CustID, PayDate, PayAmt, CapPay, IntPay, NewLoanBal, ReceiptNo, "
                 "Memo1) VALUES (?, 'HQ0001-001', 'HQ0001', ?, 100, 80, 20, ?, ?, ?)",
                 {QString("P00%1").arg(i), QString("2024-0%1-01").arg(i + 3), 5900 - 100 * i, QString("OR%1").arg(i),
                  QString("pay %1").arg(i)});
        // The form takes its mode and loan from these globals, so they are set before a test
        // constructs it.
        HandOverText = "Edit Loan";
        HandOverLoanID = "HQ0001-001";
    }
    static QTableWidget* grid(NewLoanFrm& f, const char* n = "PaymentRecordDG") { return f.findChild<QTableWidget*>(n); }
    // Reads the table and not the grid, so a test can tell a real deletion from a changed display.
    static QStringList payIds()
    {
        const Recordset rs = OpenQuery("SELECT PayID FROM PaymentMast ORDER BY PayID");
        QStringList out;
        for (int i = 0; i < rs.rowCount(); ++i) out << rs.text(i, "PayID");
        return out;
    }
};

TEST_F(LoanPaymentsTest, GridShowsPaymentsNumberedWithUntickedBoxes)
{
    ScriptedResponder r;
    NewLoanFrm f;
    QTableWidget* g = grid(f);
    ASSERT_EQ(g->rowCount(), 5);
    EXPECT_EQ(g->horizontalHeaderItem(1)->text(), "Pay ID");
    // Column 0 holds both the running number and the tick box; the blank after the number is part
    // of the text.
    EXPECT_EQ(column(g, 0), QStringList({"1 ", "2 ", "3 ", "4 ", "5 "}));
    EXPECT_EQ(column(g, 1).first(), "P001");
    // Row 1 is P002: the stored 2024-05-01 shows as 01-05-2024, and 5900 - 200 as 5,700.00.
    const QStringList row{g->item(1, 2)->text(), g->item(1, 3)->text(), g->item(1, 4)->text(), g->item(1, 5)->text(),
                          g->item(1, 6)->text(), g->item(1, 7)->text(), g->item(1, 8)->text()};
    EXPECT_EQ(row, QStringList({"OR2", "01-05-2024", "100.00", "80.00", "20.00", "5,700.00", "pay 2"}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g->item(i, 0)->checkState(), Qt::Unchecked);
    // Typing into another column changes nothing.
    g->setFocus();
    g->setCurrentCell(0, 2);
    QTest::keyClicks(g, "99");
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->item(0, 2)->text(), "OR1");
}

TEST_F(LoanPaymentsTest, DeleteKeyDeletesTheTickedPaymentsAfterPasswordAndYes)
{
    // P002 waived a late charge and P003 used a cheque: both go back with their payments.
    Exec("INSERT INTO ChargeMast (ChargeID, LoanID, PType, ChargeAmt, OrgAmt, WaivePayID) "
         "VALUES ('B1', 'HQ0001-001', 'Batch', 0, 7, 'P002')");
    Exec("INSERT INTO ChqMast (LoanID, ChqNo, ChqStatus, PayID, PayDate) VALUES ('HQ0001-001', 'C9', 'NEW', 'P003', '2024-03-01')");
    ScriptedResponder r;
    NewLoanFrm f;
    QTableWidget* g = grid(f);
    // Rows 1 and 2 are P002 and P003. They are ticked once, so the ticks have to outlast the
    // refused attempts below for the last Delete to find them.
    tick(g, 1);
    tick(g, 2);
    ASSERT_EQ(g->item(1, 0)->checkState(), Qt::Checked);
    // Another key does nothing; a wrong password silently nothing; No keeps everything.
    {
        // The block bounds the life of the interceptor: the password prompt is answered for the
        // key presses inside it and the previous interceptor returns at its end.
        PasswordAnswer pw("wrong");
        QTest::keyClick(g, Qt::Key_Backspace);
        EXPECT_EQ(pw.shown, 0);
        QTest::keyClick(g, Qt::Key_Delete);
        EXPECT_EQ(pw.shown, 1);
        // The password comes before the question, so a wrong one ends the attempt without a
        // message.
        EXPECT_TRUE(r.prompts().isEmpty());
        pw.typed = "pw1";
        r.answer(MsgResNo);
        QTest::keyClick(g, Qt::Key_Delete);
        EXPECT_EQ(r.texts(), QStringList({"Confirm to delete payment ?"}));
        EXPECT_EQ(r.prompts().last().style, MsgYesNo | MsgExclamation);
        EXPECT_EQ(r.lastTitle(), f.windowTitle());
        EXPECT_EQ(payIds().size(), 5);
        // Empties the record of the No round, so the texts checked after the block belong to the
        // Yes round.
        r.clear();
        r.answer(MsgResYes);
        QTest::keyClick(g, Qt::Key_Delete);
    }
    EXPECT_EQ(payIds(), QStringList({"P001", "P004", "P005"}));
    EXPECT_EQ(r.texts().filter("Payment deleted successfull").size(), 1);
    // Deleting P002 releases charge B1: its WaivePayID is emptied and ChargeAmt goes from 0 back
    // to the 7 kept in OrgAmt.
    EXPECT_EQ(QueryValue("SELECT WaivePayID FROM ChargeMast WHERE ChargeID = 'B1'"), "");
    EXPECT_EQ(Money::parse(QueryValue("SELECT ChargeAmt FROM ChargeMast WHERE ChargeID = 'B1'")), Money::fromWhole(7));
    EXPECT_EQ(QueryValue("SELECT PayID FROM ChqMast WHERE ChqNo = 'C9'"), "");
    EXPECT_TRUE(DataChanged);
    // A global flag, put back so that it does not stay set after this test.
    DataChanged = false;
    EXPECT_EQ(f.fieldText("LoanID"), "HQ0001-001");
    // The reloaded grid numbers its rows afresh, so P004 moves from 4 to 2.
    EXPECT_EQ(column(g, 0), QStringList({"1 ", "2 ", "3 "}));
    EXPECT_EQ(column(g, 1), QStringList({"P001", "P004", "P005"}));
}

TEST_F(LoanPaymentsTest, DeleteWithNothingTickedAsksAndDeletesNothing)
{
    ScriptedResponder r;
    NewLoanFrm f;
    PasswordAnswer pw("pw1");
    r.answer(MsgResYes);
    grid(f)->setFocus();
    // The password and the question come even without a tick. Answering Yes must not fall back on
    // the current row, so all five payments stay.
    QTest::keyClick(grid(f), Qt::Key_Delete);
    EXPECT_EQ(r.texts(), QStringList({"Confirm to delete payment ?"}));
    EXPECT_EQ(payIds().size(), 5);
}

TEST_F(LoanPaymentsTest, DoubleClickOpensThePaymentOnlyWhenRegisteredAndAllowed)
{
    ScriptedResponder r;
    int opened = 0;
    QString seenText, seenPay;
    // Plays the payment window: it notes the handed-over values while it is open, because the form
    // empties HandOverPayID afterwards, then edits the row and sets PaymentSaved as a save would.
    g_paymentWindow = [&] {
        ++opened;
        seenText = HandOverText;
        seenPay = HandOverPayID;
        PaymentSaved = true;
        Exec("UPDATE PaymentMast SET Memo1 = 'edited' WHERE PayID = ?", {HandOverPayID});
    };
    const auto dblClick = [](QTableWidget* g, int row) {
        g->setCurrentCell(row, 1);
        // visualItemRect gives viewport coordinates, so the double click goes to the viewport and
        // not to the table widget.
        const QRect rect = g->visualItemRect(g->item(row, 1));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    };
    // Runs only while the action is not registered in this process; if something registered it
    // earlier, this half is passed over.
    if (!HasMenuAction("PaymentFrm")) {
        NewLoanFrm f;
        EXPECT_FALSE(f.findChild<QPushButton*>("Command4")->isVisibleTo(&f));
        dblClick(grid(f), 2);
        EXPECT_EQ(opened, 0);
    }
    registerPaymentWindow();
    NewLoanFrm f;
    f.show();
    EXPECT_TRUE(f.findChild<QPushButton*>("Command4")->isVisibleTo(&f));
    // The form is already open when the right is taken away and given back, so the double click
    // has to look at UserMast each time and not at a value kept from loading.
    Exec("UPDATE UserMast SET AccessPayment = 0 WHERE UserID = 'ADM1'");
    dblClick(grid(f), 2);
    EXPECT_EQ(opened, 0);
    Exec("UPDATE UserMast SET AccessPayment = 1 WHERE UserID = 'ADM1'");
    dblClick(grid(f), 2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(seenText, "Edit Payment");
    EXPECT_EQ(seenPay, "P003");
    EXPECT_TRUE(HandOverPayID.isEmpty());
    EXPECT_TRUE(DataChanged);
    DataChanged = false;
    EXPECT_EQ(grid(f)->item(2, 8)->text(), "edited"); // reloaded
    // The "&Payment" button hands the loan over for a new payment and reloads.
    g_paymentWindow = [&] {
        seenText = HandOverText;
        // For a new payment the loan is handed over, so seenPay holds a loan number from here on.
        seenPay = HandOverLoanID;
    };
    QTest::mouseClick(f.findChild<QPushButton*>("Command4"), Qt::LeftButton);
    EXPECT_EQ(seenText, "New Payment");
    EXPECT_EQ(seenPay, "HQ0001-001");
    EXPECT_TRUE(HandOverLoanID.isEmpty());
    // The lambda refers to locals of this test, while the registered action can still be called
    // later.
    g_paymentWindow = nullptr;
}

TEST_F(LoanPaymentsTest, BatchLateInterestIsOneRowPerMonthNewestFirst)
{
    Exec("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, DueDate, ChargeAmt, ChargeDesc, PType) VALUES "
         "('C1', '2024-05-10', 'HQ0001-001', '2024-05-01', 20, 'Legal letter', 'Charge')");
    // The three March rows make one line: 1.10 + 2.20 + 3.30 = 6.60, with the latest transaction
    // date, 28-03 from B3, and the latest due date, 02-03 from B2. The two dates can thus come
    // from different charges. April has B4 alone.
    const struct { const char* id; const char* date; const char* due; const char* amt; } batch[] = {
        {"B1", "2024-03-05", "2024-03-01", "1.10"}, {"B2", "2024-03-15", "2024-03-02", "2.20"},
        {"B3", "2024-03-28", "2024-03-01", "3.30"}, {"B4", "2024-04-02", "2024-04-01", "4.00"}};
    for (const auto& b : batch)
        Exec("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, DueDate, ChargeAmt, ChargeDesc, PType) VALUES "
             "(?, ?, 'HQ0001-001', ?, ?, 'daily', 'Batch')",
             {b.id, b.date, b.due, b.amt});
    // Belongs to another loan and is the newest of all, so it would head the grid if the query did
    // not filter by loan.
    Exec("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, ChargeAmt, PType) VALUES "
         "('X1', '2024-06-01', 'BR0001-001', 9, 'Batch')");
    ScriptedResponder r;
    NewLoanFrm f;
    for (const char* n : {"ChargesDG2", "ChargesDG"}) {
        QTableWidget* g = grid(f, n);
        ASSERT_TRUE(g) << n;
        ASSERT_EQ(g->rowCount(), 3) << n;
        // A plain charge shows its own ID, a month of batch interest shows year and month in its
        // place.
        EXPECT_EQ(column(g, 0), QStringList({"C1", "2024-04", "2024-03"})) << n;
        EXPECT_EQ(column(g, 1), QStringList({"10-05-2024", "02-04-2024", "28-03-2024"})) << n;
        EXPECT_EQ(column(g, 2), QStringList({"20.00", "4.00", "6.60"})) << n;
        EXPECT_EQ(column(g, 3), QStringList({"01-05-2024", "01-04-2024", "02-03-2024"})) << n;
        EXPECT_EQ(column(g, 4), QStringList({"Legal letter", "Late Interest", "Late Interest"})) << n;
        EXPECT_EQ(column(g, 5), QStringList({"Charge", "Batch", "Batch"})) << n;
    }
}

namespace {
// The charge-document window and the late-charge list, as stand-ins that record what they got.
struct ChargeWindows {
    // One entry per opening: window, loan, kind, charge and the state of ChargeChanged, parted by
    // bars. An empty part means that the global was empty.
    QStringList opened;
    std::function<void()> onOpen;
    // The registered actions outlast each ChargeWindows object, so they reach the living one
    // through this pointer and do nothing when it is null.
    static ChargeWindows*& current()
    {
        static ChargeWindows* c = nullptr;
        return c;
    }
    ChargeWindows()
    {
        // Registration happens once per process, however many objects are built.
        static bool registered = false;
        if (!registered) {
            registered = true;
            for (const char* w : {"Invoicefrm", "LoanLateChargefrm"}) {
                const QString name = QString::fromLatin1(w);
                RegisterMenuAction(name, [name] {
                    if (ChargeWindows* c = current()) {
                        // The entry is written before onOpen runs, so it shows what the form
                        // handed over and not what the window changed.
                        c->opened << name + "|" + HandOverLoanID + "|" + HandOverChargeKind + "|" + HandOverChargeID +
                                         "|" + (ChargeChanged ? "changed" : "unchanged");
                        if (c->onOpen) c->onOpen();
                    }
                });
            }
        }
        current() = this;
    }
    // Sets null and not an earlier object, so two of these must not be alive together.
    ~ChargeWindows() { current() = nullptr; }
};

void dblClickRow(QTableWidget* g, int row)
{
    g->setCurrentCell(row, 2);
    // A row outside the visible part has no point to click, so it is scrolled in before its
    // rectangle is taken.
    g->scrollToItem(g->item(row, 2));
    const QRect rect = g->visualItemRect(g->item(row, 2));
    ASSERT_TRUE(g->viewport()->rect().contains(rect.center())) << g->viewport()->height() << " " << rect.y();
    const QPoint at = g->viewport()->mapTo(g->window(), rect.center());
    // The widget found at that point of the window must be the viewport. This fails when another
    // tab page or widget covers the grid, where a user could not click either. A failed ASSERT
    // leaves this helper but not the calling test.
    ASSERT_EQ(g->window()->childAt(at), g->viewport()) << at.x() << "," << at.y() << " " << g->window()->height();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}
}

TEST_F(LoanPaymentsTest, ChargeDocumentsOpenThroughTheirWindowsAndReloadAfterAChange)
{
    Exec("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, ChargeAmt, ChargeDesc, PType) VALUES "
         "('C1', '2024-05-10', 'HQ0001-001', 20, 'Legal letter', 'Charge')");
    Exec("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, ChargeAmt, ChargeDesc, PType) VALUES "
         "('B1', '2024-04-02', 'HQ0001-001', 4, 'daily', 'Batch')");
    ScriptedResponder r;
    if (!HasMenuAction("Invoicefrm")) {
        NewLoanFrm f;
        EXPECT_FALSE(f.findChild<QPushButton*>("cmdInvoice")->isVisibleTo(&f));
    }
    ChargeWindows w;
    int added = 0;
    const auto addCharge = [&added] {
        ++added;
        Exec("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, ChargeAmt, PType) VALUES (?, '2024-06-01', 'HQ0001-001', "
             "1, 'Charge')",
             {QString("N%1").arg(added)});
    };
    NewLoanFrm f;
    f.show();
    // dblClickRow looks up real positions in the window, so the form has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    HandOverLoanID.clear(); // the opener's, cleared once the screen is up
    QPushButton* invoice = f.findChild<QPushButton*>("cmdInvoice");
    ASSERT_TRUE(invoice->isVisibleTo(&f));
    for (const char* n : {"ChargesDG2", "ChargesDG"}) {
        SCOPED_TRACE(n);
        // The grid's page must be the current one, or the position check in dblClickRow fails.
        f.findChild<QTabWidget*>("SSTab1")->setCurrentWidget(grid(f, n)->parentWidget());
        QTableWidget* g = grid(f, n);
        ASSERT_TRUE(column(g, 0).contains("C1") && column(g, 0).contains("2024-04"));
        // A charge closed without a change: no reload.
        w.opened.clear();
        // Left set on purpose: the "unchanged" expected below shows that the form resets the flag
        // before it opens the window.
        ChargeChanged = true;
        w.onOpen = addCharge;
        dblClickRow(g, column(g, 0).indexOf("C1"));
        ASSERT_EQ(w.opened.join(";").toStdString(), "Invoicefrm|||C1|unchanged");
        // The row is in the table by now, so its absence shows that the grid was not read again.
        EXPECT_FALSE(column(g, 0).contains(QString("N%1").arg(added)));
        EXPECT_TRUE(HandOverChargeID.isEmpty());
        // Changed: reloaded.
        w.onOpen = [&] { addCharge(); ChargeChanged = true; };
        dblClickRow(g, column(g, 0).indexOf("C1"));
        EXPECT_TRUE(column(grid(f, n), 0).contains(QString("N%1").arg(added)));
        // A month of late interest opens that month's list for the loan.
        w.opened.clear();
        ChargeChanged = false;
        w.onOpen = nullptr;
        dblClickRow(g, column(g, 0).indexOf("2024-04"));
        // The month travels in HandOverChargeID, and the loan goes with it because a month alone
        // does not name one loan.
        EXPECT_EQ(w.opened, QStringList({"LoanLateChargefrm|HQ0001-001||2024-04|unchanged"}));
        EXPECT_TRUE(HandOverChargeID.isEmpty());
        EXPECT_TRUE(HandOverLoanID.isEmpty());
    }
    // A new invoice: an empty document of the loan, reloaded even when nothing was saved.
    w.opened.clear();
    w.onOpen = addCharge;
    QTest::mouseClick(invoice, Qt::LeftButton);
    // The last part follows the flag as it stands, so this check does not settle its value for a
    // new invoice.
    EXPECT_EQ(w.opened, QStringList({QString("Invoicefrm|HQ0001-001|Invoice||") + (ChargeChanged ? "changed" : "unchanged")}));
    EXPECT_TRUE(column(grid(f, "ChargesDG2"), 0).contains(QString("N%1").arg(added)));
    EXPECT_TRUE(HandOverLoanID.isEmpty());
    HandOverChargeKind.clear();
    ChargeChanged = false;
    // An empty code: nothing.
    w.opened.clear();
    f.CmdClear_Click();
    QTest::mouseClick(invoice, Qt::LeftButton);
    EXPECT_TRUE(w.opened.isEmpty());
}
