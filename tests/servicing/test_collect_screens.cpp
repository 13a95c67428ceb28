/*
 * Drives the collection screens as a user would, by typing, leaving boxes, clicking and pressing
 * Alt letters, then compares prompts, boxes, grids and stored rows. A ScriptedResponder stands in
 * for the message boxes: an answer is queued before the click that raises the question, and
 * lastText gives the latest message. The forms take their start values from globals, ActionTitle
 * for the caption and HandOverDrawdownID or HandOverDrawdownLoanID for the drawdown, so a test
 * sets these before it constructs the form.
 */
#include "collectfixture.h"
#include "core/language.h"
#include "servicing/collect/ui/ChqCtrlFrm.h"
#include "servicing/collect/ui/Drawdown.h"
#include "servicing/collect/ui/DueDateFrm.h"
#include "servicing/collect/ui/FollowupFrm.h"
#include "servicing/collect/ui/LoanExtendfrm.h"
#include "payments/paymentrebuild.h"
#include "support/responder.h"
#include "support/screens.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
// Widgets are looked up by object name and returned unchecked, so renaming one in a form gives a
// null pointer here and breaks the tests that use it.
QLineEdit* edit(QWidget& f, const char* n) { return f.findChild<QLineEdit*>(n); }
QPushButton* button(QWidget& f, const char* n) { return f.findChild<QPushButton*>(n); }
QTableWidget* grid(QWidget& f, const char* n) { return f.findChild<QTableWidget*>(n); }
// Types into a box as the user does and leaves it with the key.
void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
QStringList column(QTableWidget* g, int col)
{
    QStringList out;
    // A cell without an item reads as an empty string, so the list keeps one entry for each row.
    for (int r = 0; r < g->rowCount(); ++r) out << (g->item(r, col) ? g->item(r, col)->text() : QString());
    return out;
}
}

class CollectScreens : public CollectTest {
protected:
    void SetUp() override
    {
        CollectTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The follow-up screen shows the server time in its title and lists loans due by that day,
        // so the tests need a fixed clock.
        Db::setServerNowForTesting(QDateTime(D("20-12-2026"), QTime(14, 5, 9)));
    }
    void TearDown() override
    {
        Db::setServerNowForTesting(QDateTime());
        CollectTest::TearDown();
    }
};

TEST_F(CollectScreens, ExtendScreenLoadsOnLeavingTheCodeAndSaysExtendedOnlyWhenRowsMoved)
{
    // One loan for each answer of the screen: L1 has two open rows, L2 only a paid one, and B1
    // belongs to another company.
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"));
    addRows("L1", "HQ0001", {D("31-01-2027"), D("28-02-2027")});
    addLoan("L2", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"));
    addRows("L2", "HQ0001", {D("31-01-2027")}, {"100"});
    addLoan("B1", "BR", "BR0001", "MONTH", D("01-01-2027"), D("31-01-2027"));
    ActionTitle = "Extend Schedule";
    ScriptedResponder r;
    LoanExtendfrm f;
    ASSERT_TRUE(showActive(f));
    EXPECT_EQ(f.windowTitle(), "Extend Schedule - Head Office");

    typeAndLeave(edit(f, "LoanID"), "L1");
    EXPECT_EQ(edit(f, "CustName")->text(), "TAN AH KOW");
    EXPECT_EQ(column(grid(f, "dg"), 1), (QStringList{"31-01-2027", "28-02-2027"}));
    r.answer(MsgResYes);
    click(button(f, "SaveCmd"));
    EXPECT_EQ(r.lastText(), "Laon ID L1 schedule extended");
    EXPECT_EQ(column(grid(f, "dg"), 1), (QStringList{"28-02-2027", "28-03-2027"}));
    r.answer(MsgResYes);
    click(button(f, "Command2"));
    EXPECT_EQ(r.lastText(), "Laon ID L1 schedule cut shorted");
    // Not the dates it began with: 31-01-2027 went to 28-02-2027, and a month back from there is
    // 28-01-2027.
    EXPECT_EQ(column(grid(f, "dg"), 1), (QStringList{"28-01-2027", "28-02-2027"}));

    typeAndLeave(edit(f, "LoanID"), "L2");
    r.answer(MsgResYes);
    click(button(f, "SaveCmd"));
    // The save succeeded but moved no row, and the message says so instead of reporting an
    // extension.
    EXPECT_EQ(r.lastText(), "Laon ID L2 has no outstanding schedule to move");

    typeAndLeave(edit(f, "LoanID"), "B1");
    EXPECT_EQ(r.lastText(), "Laon ID B1 belong to company BR");
    // The refused code is cleared together with the grid, so the Save that follows finds no loan
    // and cannot act on L2, which was shown before.
    EXPECT_EQ(edit(f, "LoanID")->text(), "");
    EXPECT_EQ(grid(f, "dg")->rowCount(), 0);
    r.answer(MsgResYes);
    click(button(f, "SaveCmd"));
    EXPECT_EQ(r.lastText(), "Loan ID is required");
}

// A weekly Flexi Loan charges each period the days since the previous due date: Extend moves
// the open rows a week away from the paid first one, so the second row charges 14 days. The
// confirmation says so first, in the screen's language, and the loan is stored as its
// rebuild with the new dates gives it.
TEST_F(CollectScreens, ExtendingAWeeklyFlexiLoanSaysItsInterestChangesAndStoresIt)
{
    ActionTitle = "Extend Schedule";
    // Each language gets a loan of its own, since the first extension leaves its loan with moved
    // dates and new interest.
    for (bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        const QString loan = chinese ? "FW2" : "FW1";
        Exec("INSERT INTO LoanMast (LoanID, CompCode, CustID, LoanStatus, TrxDate, LoanAmt, LoanBal, InsRate, LoanTerm, DragLoan, "
             "LoanType, LoanTypeID, InstallmentAmt2, SpecialSch, PayOutAmt, OrgDueDate, NextDueDate) "
             "VALUES (?, 'HQ', 'HQ0001', 'ACTIVE', ?, 1000, 1000, 12, 8, '1', 'Unsecured', 'WEEK', 130, '0', 1000, ?, ?)",
             {loan, D("01-01-2027"), D("08-01-2027"), D("08-01-2027")});
        // Eight rows a week apart, 08-01-2027 to 26-02-2027, with zero amounts that the first
        // rebuild fills in.
        for (int i = 0; i < 8; ++i)
            Exec("INSERT INTO SchMast (SchID, LoanID, CustID, DueDate, PayableAmt, CapitalAmt, InterestAmt, Payment) "
                 "VALUES (?, ?, 'HQ0001', ?, 0, 0, 0, 0)",
                 {i + 1, loan, D("08-01-2027").addDays(7 * i)});
        auto rebuild = [&] {
            Transaction tx;
            RebuildPaymentLoan(loan);
            tx.commit();
        };
        rebuild();
        // Read after the first rebuild, as the amount was 0 until then. Paying exactly this
        // settles row 1.
        const Money first = money("SELECT PayableAmt FROM SchMast WHERE LoanID = ? AND SchID = 1", {loan});
        Exec("INSERT INTO PaymentMast (PayID, LoanID, CustID, CompCode, SchID, PayDate, PayAmt, InstalAmt, PaymentStatus) "
             "VALUES (?, ?, 'HQ0001', 'HQ', 1, ?, ?, ?, 'ACTIVE')",
             {loan + "-001", loan, D("08-01-2027"), first.toSql(), first.toSql()});
        // The payment was inserted straight into its table; this rebuild carries it into the
        // schedule and leaves row 2 as the first open one.
        rebuild();
        auto interest = [&](int row) {
            return money("SELECT InterestAmt FROM SchMast WHERE LoanID = ? AND SchID = ?", {loan, row});
        };
        // Row 2 now covers 08-01-2027 to 15-01-2027, 7 days. After the extension it falls due on
        // 22-01-2027, 14 days after the paid row, so its interest must rise.
        const Money before = interest(2);

        SetLanguage(chinese);
        ScriptedResponder r;
        LoanExtendfrm f;
        ASSERT_TRUE(showActive(f));
        typeAndLeave(edit(f, "LoanID"), loan);
        r.answer(MsgResYes);
        click(button(f, "SaveCmd"));
        SetLanguage(false);
        // There must be a question and a result message; texts()[0] below relies on the list not
        // being empty.
        ASSERT_GE(r.texts().size(), 2);
        const Money after = interest(2);
        EXPECT_GT(after, before);
        const QString head = chinese ? QStringLiteral("新的到期日会改变利息:\n期数 2: %1 改为 %2")
                                     : QStringLiteral("Interest changes with the new due dates:\nSchedule 2: %1 to %2");
        // Only the start and the end of the question are compared, which leaves room for lines
        // about later rows between them.
        EXPECT_TRUE(r.texts()[0].startsWith(head.arg(before.toDisplay(), after.toDisplay()))) << r.texts()[0].toStdString();
        EXPECT_TRUE(r.texts()[0].endsWith(chinese ? QStringLiteral("\n\n确认延长数期?") : QStringLiteral("\n\nConform to Extend Schedule?")))
            << r.texts()[0].toStdString();
        // What is stored is what a rebuild makes of it.
        auto rows = [&] {
            QStringList out;
            // The fixed order by SchID lets the two lists be compared position by position.
            const Recordset rs = OpenQuery("SELECT SchID, DueDate, PayableAmt, CapitalAmt, InterestAmt, Payment, LoanBal FROM SchMast "
                                           "WHERE LoanID = ? ORDER BY SchID", {loan});
            for (int i = 0; i < rs.rowCount(); ++i) {
                QStringList row;
                for (int c = 0; c < rs.columnCount(); ++c) row << rs.text(i, c);
                out << row.join('|');
            }
            return out;
        };
        const QStringList stored = rows();
        // This rebuild serves only the comparison; the rollback puts the rows back as the screen
        // stored them.
        Transaction tx;
        RebuildPaymentLoan(loan);
        EXPECT_EQ(rows(), stored);
        tx.rollback();
    }
    // A Personal Loan keeps its amounts: the question stands alone.
    addLoan("L1", "HQ", "HQ0001", "WEEK", D("01-01-2027"), D("08-01-2027"));
    // The same shape as the loans above, a paid first row and an open second one, so the wider gap
    // alone does not bring up the interest text.
    addRows("L1", "HQ0001", {D("08-01-2027"), D("15-01-2027")}, {"100"});
    ScriptedResponder r;
    LoanExtendfrm f;
    ASSERT_TRUE(showActive(f));
    typeAndLeave(edit(f, "LoanID"), "L1");
    r.answer(MsgResYes);
    click(button(f, "SaveCmd"));
    EXPECT_EQ(r.texts().value(0), "Conform to Extend Schedule?");
    EXPECT_EQ(r.lastText(), "Laon ID L1 schedule extended");
}

TEST_F(CollectScreens, DrawdownOfALoanWithPaymentsStaysLockedAfterClear)
{
    // The 50 is what has been paid on the loan, and that keeps Save and Delete disabled.
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"), "1000", "50");
    ScriptedResponder r;
    // An empty drawdown ID with a loan ID starts a new drawdown for that loan; a drawdown ID would
    // open the stored one.
    HandOverDrawdownID.clear();
    HandOverDrawdownLoanID = "L1";
    Drawdown f;
    EXPECT_FALSE(button(f, "SaveCmd")->isEnabled());
    EXPECT_FALSE(button(f, "CmdDelete")->isEnabled());
    // Clear empties the form for a new entry but must not switch Save back on for a locked loan.
    click(button(f, "CmdClear"));
    EXPECT_FALSE(button(f, "SaveCmd")->isEnabled());
    EXPECT_TRUE(r.prompts().isEmpty());
}

TEST_F(CollectScreens, DrawdownProposesTheRestAndRefusesANegativeAmount)
{
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"), "1000");
    Exec("UPDATE LoanMast SET StampingDate = ? WHERE LoanID = 'L1'", {D("03-01-2027")});
    // 250 of the 1000 is already drawn, so the form proposes 1000 - 250 = 750.00. Its date comes
    // from the StampingDate set above.
    Exec("INSERT INTO DrawDownMast (SID, LoanID, CustID, CompCode, DrawDownAmt) VALUES ('HQ#DL0009', 'L1', 'HQ0001', 'HQ', 250)");
    ScriptedResponder r;
    HandOverDrawdownID.clear();
    HandOverDrawdownLoanID = "L1";
    // Reset first, so that true at the end can only come from the save in this test.
    DrawdownChanged = false;
    Drawdown f;
    ASSERT_TRUE(showActive(f));
    EXPECT_EQ(edit(f, "DrawDownAmt")->text(), "750.00");
    EXPECT_EQ(edit(f, "TrxDate")->text(), "03-01-2027");
    EXPECT_EQ(edit(f, "Payee")->text(), "TAN AH KOW");
    EXPECT_TRUE(button(f, "SaveCmd")->isEnabled());

    // Leaving the box formats a negative amount and lets it stand; the refusal comes with Save.
    typeAndLeave(edit(f, "DrawDownAmt"), "-50");
    EXPECT_EQ(edit(f, "DrawDownAmt")->text(), "-50.00");
    click(button(f, "SaveCmd"));
    EXPECT_EQ(r.lastText(), "Drawdown amount cannot be negative");
    // One cent above the 750 still open is enough for a refusal.
    typeAndLeave(edit(f, "DrawDownAmt"), "750.01");
    click(button(f, "SaveCmd"));
    EXPECT_EQ(r.lastText(), "Drawdown amount cannot more than loan amount");
    // Text that is not a number is refused on leaving the box, before any Save.
    typeAndLeave(edit(f, "DrawDownAmt"), "12x");
    EXPECT_EQ(r.lastText(), "Invalid Amount");
    typeAndLeave(edit(f, "DrawDownAmt"), "750");
    r.answer(MsgResYes);
    click(button(f, "SaveCmd"));
    EXPECT_EQ(r.lastText(), "Record saved");
    EXPECT_TRUE(DrawdownChanged);
    // The loan holds the sum of its drawdowns, 250 + 750, not just the new amount.
    EXPECT_EQ(money("SELECT PayOutAmt FROM LoanMast WHERE LoanID = 'L1'"), M("1000"));
    // The new number does not follow from the highest one stored: HQ#DL0009 exists, yet HQ#DL0001
    // is given.
    EXPECT_EQ(QueryValue("SELECT SID FROM DrawDownMast WHERE DrawDownAmt = 750"), "HQ#DL0001");
}

// The drawdown window's buttons answer their Alt letters; its captions are English in both
// languages.
TEST_F(CollectScreens, DrawdownButtonsHaveLettersAndEnglishCaptions)
{
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"), "1000");
    for (bool chinese : {false, true}) {
        SetLanguage(chinese);
        ScriptedResponder r;
        HandOverDrawdownID.clear();
        HandOverDrawdownLoanID = "L1";
        Drawdown f;
        ASSERT_TRUE(showActive(f));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Loan Progressive Drawdown"));
        EXPECT_FALSE(button(f, "SaveCmd")->text().contains(QStringLiteral("储存")));
        // Alt+L clears the drawdown, Alt+S saves, Alt+C closes.
        EXPECT_EQ(edit(f, "DrawDownAmt")->text(), "1,000.00");
        // The effect of a key may come after the call returns, so each is awaited for up to 2
        // seconds.
        QTest::keyClick(&f, Qt::Key_L, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return edit(f, "DrawDownAmt")->text().isEmpty(); }, 2000));
        QTest::keyClick(&f, Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !r.prompts().isEmpty(); }, 2000));
        // Alt+L has emptied the date too, so Save stops there and stores nothing. That is why the
        // second language again starts from 1,000.00.
        EXPECT_EQ(r.lastText(), "Date is required");
        QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 2000));
    }
    SetLanguage(false);
}

TEST_F(CollectScreens, FollowUpNextPageStopsAtTheLastPage)
{
    // Ten loans due before the pinned day, F01 the earliest with 02-12-2026 and F10 the latest
    // with 11-12-2026.
    for (int i = 1; i <= 10; ++i) {
        const QString id = QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0'));
        addLoan(id, "HQ", "HQ0001", "MONTH", D("01-01-2026"), D("01-02-2026"));
        Exec("UPDATE LoanMast SET NextCall = ? WHERE LoanID = ?", {D("01-12-2026").addDays(i), id});
    }
    ActionTitle = "Follow Up";
    ScriptedResponder r;
    FollowupFrm f;
    EXPECT_EQ(f.windowTitle(), "Follow Up - 20-12-2026 02:05 PM");
    EXPECT_EQ(grid(f, "NextCallDG")->rowCount(), 6);
    // At 6 rows a page there are two pages. The first click reaches the second page; the other two
    // find nothing further and leave rows and label as they are.
    for (int i = 0; i < 3; ++i) click(button(f, "Command5"));
    EXPECT_EQ(column(grid(f, "NextCallDG"), 2), (QStringList{"F04", "F03", "F02", "F01"}));
    EXPECT_EQ(f.findChild<QLabel*>("Label8")->text(), "Limit From 12");
    click(button(f, "Command6"));
    EXPECT_EQ(column(grid(f, "NextCallDG"), 2).first(), "F10");
    EXPECT_EQ(column(grid(f, "NextCallDG"), 0).first(), "11-12-2026");
    // The second entry is a larger page size, and choosing it reloads the grid at once, so all ten
    // loans fit.
    f.findChild<QComboBox*>("iLimit")->setCurrentIndex(1);
    EXPECT_EQ(grid(f, "NextCallDG")->rowCount(), 10);
    // Stopping at the last page is silent and raises no message.
    EXPECT_TRUE(r.prompts().isEmpty());
}

TEST_F(CollectScreens, FollowUpTakesATypedCodeAndSavesTheCall)
{
    // Gives the status box the entry that index 0 selects further down.
    Exec("INSERT INTO HisStatusMast (HisStatusID, HisStatusDesc) VALUES ('PROMISE', 'Promise to pay')");
    addLoan("HQ0001-001", "HQ", "HQ0001", "MONTH", D("01-01-2026"), D("01-02-2026"));
    addLoan("BR0001-001", "BR", "BR0001", "MONTH", D("01-01-2026"), D("01-02-2026"));
    // No WHERE clause, so both loans are due; the grid still shows one row because BR0001-001 lies
    // in another company.
    Exec("UPDATE LoanMast SET NextCall = ?", {D("19-12-2026")});
    ActionTitle = "Follow Up";
    ScriptedResponder r;
    FollowupFrm f;
    ASSERT_TRUE(showActive(f));
    EXPECT_EQ(grid(f, "NextCallDG")->rowCount(), 1);

    typeAndLeave(edit(f, "HisLoanID"), "br0001-001");
    // The loan exists, but to a user without access to its company the screen says only that it is
    // not found.
    EXPECT_EQ(r.lastText(), "Laon ID not found");
    EXPECT_EQ(edit(f, "HisLoanID")->text(), "");

    // Enter looks the code up as typed; leaving the box upper-cases it first.
    r.clear();
    typeAndLeave(edit(f, "HisLoanID"), "hq0001-001", Qt::Key_Return);
    EXPECT_EQ(r.lastText(), "Invalid Loan Code hq0001-001");
    EXPECT_EQ(edit(f, "HisLoanID")->text(), "");
    typeAndLeave(edit(f, "HisLoanID"), "hq0001-001");
    EXPECT_EQ(edit(f, "HisLoanID")->text(), "HQ0001-001");
    EXPECT_EQ(edit(f, "CustName")->text(), "TAN AH KOW");
    EXPECT_EQ(edit(f, "Contact1")->text(), "03-1111");
    // The box now holds the code in upper case, so Enter finds it and leaves it in place.
    QTest::keyClick(edit(f, "HisLoanID"), Qt::Key_Return);
    EXPECT_EQ(edit(f, "HisLoanID")->text(), "HQ0001-001");

    f.findChild<QComboBox*>("HisStatus")->setCurrentIndex(0);
    typeAndLeave(edit(f, "NextCall"), "27-12-2026");
    f.findChild<QPlainTextEdit*>("HisRemarks")->setPlainText("can't pay till Friday");
    r.answer(MsgResYes);
    click(button(f, "SaveCmd"));
    EXPECT_EQ(r.lastText(), "Record save");
    EXPECT_EQ(loanDate("HQ0001-001", "NextCall"), D("27-12-2026"));
    EXPECT_EQ(QueryValue("SELECT HisRemarks FROM FollowUpMast WHERE LoanID = 'HQ0001-001'"), "can't pay till Friday");
    // The only listed loan now has its call on 27-12-2026, after today, so the grid is empty once
    // the save has refreshed it.
    EXPECT_EQ(grid(f, "NextCallDG")->rowCount(), 0);
}

TEST_F(CollectScreens, DueDateInquiryStatesWhichLoanAnIdentityNumberTook)
{
    addLoan("HQ0001-001", "HQ", "HQ0001", "MONTH", D("01-01-2025"), D("01-02-2025"));
    // Dated later than HQ0001-001, so this is the loan the identity number takes.
    addLoan("HQ0001-002", "HQ", "HQ0001", "MONTH", D("01-06-2026"), D("01-07-2026"));
    addRows("HQ0001-001", "HQ0001", {D("01-02-2025")});
    addRows("HQ0001-002", "HQ0001", {D("01-07-2026")});
    ActionTitle = "Due Date Inquiry";
    ScriptedResponder r;
    DueDateFrm f;
    ASSERT_TRUE(showActive(f));
    typeAndLeave(edit(f, "LoanID"), "800101-01-1111");
    EXPECT_EQ(edit(f, "LoanID")->text(), "HQ0001-002");
    EXPECT_EQ(edit(f, "CustID")->text(), "HQ0001");
    EXPECT_EQ(r.lastText(), "IC No 800101-01-1111 has 2 loan(s), newest loan HQ0001-002 taken");
    // Read with the day first, as 5 March 2024, and padded with zeros when the box is left.
    typeAndLeave(edit(f, "DateFrom"), "5-3-2024");
    EXPECT_EQ(edit(f, "DateFrom")->text(), "05-03-2024");
    click(button(f, "CmdProcess"));
    // Both loans appear although the loan box names only HQ0001-002: the customer box was filled
    // with it, and the customer outranks the loan in the due list. Both dates lie after
    // 05-03-2024, so the lower bound drops neither.
    EXPECT_EQ(column(grid(f, "dg"), 0), (QStringList{"01-07-2026", "01-02-2025"}));
    EXPECT_EQ(f.findChild<QLabel*>("GridCaption")->text(), "2 record(s) found");
    click(button(f, "CmdClear"));
    EXPECT_EQ(grid(f, "dg")->rowCount(), 0);
    EXPECT_EQ(f.findChild<QLabel*>("GridCaption")->text(), " On Due Loan Record");
}

TEST_F(CollectScreens, ChequeRegisterKeepsAUsedChequeAndItsPayment)
{
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"));
    ActionTitle = "Cheque Control";
    ScriptedResponder r;
    ChqCtrlFrm f;
    ASSERT_TRUE(showActive(f));
    typeAndLeave(edit(f, "LoanID"), "nope");
    EXPECT_EQ(r.lastText(), "Loan ID not found");
    // Enter looks the code up as typed; leaving the box upper-cases it first.
    typeAndLeave(edit(f, "LoanID"), "l1", Qt::Key_Return);
    // The two messages read the same, so the count is what proves that Enter raised a second one.
    EXPECT_EQ(r.prompts().size(), 2);
    EXPECT_EQ(r.lastText(), "Loan ID not found");
    EXPECT_EQ(edit(f, "LoanID")->text(), "");
    typeAndLeave(edit(f, "LoanID"), "l1");
    EXPECT_EQ(edit(f, "LoanID")->text(), "L1");
    EXPECT_EQ(edit(f, "CustName")->text(), "TAN AH KOW");
    // The higher number with the later date goes in first, so the grid order 1001, 1002 shows
    // sorting and not the order of entry.
    for (const char* no : {"1002", "1001"}) {
        typeAndLeave(edit(f, "ChqNo"), no);
        typeAndLeave(edit(f, "ChqDate"), QByteArray(no) == "1001" ? "31-01-2027" : "28-02-2027");
        typeAndLeave(edit(f, "ChqAmt"), "100");
        typeAndLeave(edit(f, "ChqBank"), "maybank");
        r.answer(MsgResYes);
        click(button(f, "Cmd1"));
        EXPECT_EQ(r.lastText(), QStringLiteral("Cheque No %1 added").arg(no));
    }
    EXPECT_EQ(column(grid(f, "ChqDG"), 0), (QStringList{"1001", "1002"}));
    EXPECT_EQ(column(grid(f, "ChqDG"), 3), (QStringList{"MAYBANK", "MAYBANK"}));
    // Marks 1001 as used by a payment after the grid was filled, so the refusal below has to come
    // from the stored row and not from what the grid held.
    Exec("UPDATE ChqMast SET PayID = 'L1-001', PayDate = ? WHERE ChqNo = '1001'", {D("31-01-2027")});

    // Row 0 is 1001. Cmd2 takes it into the boxes as the loaded cheque that Cmd4 and Cmd3 then act
    // on.
    grid(f, "ChqDG")->setCurrentCell(0, 0);
    click(button(f, "Cmd2"));
    // Still NEW with a payment attached: use is recorded in PayID, not in the status.
    EXPECT_EQ(edit(f, "ChqStatus")->text(), "NEW");
    r.answer(MsgResYes);
    click(button(f, "Cmd4"));
    EXPECT_EQ(r.lastText(), "Cheque No 1001 used by payment, cannot remove");
    typeAndLeave(edit(f, "ChqAmt"), "120");
    r.answer(MsgResYes);
    click(button(f, "Cmd3"));
    EXPECT_EQ(r.lastText(), "Cheque No 1001 amended");
    // Amending the amount leaves the link to the payment as it was.
    EXPECT_EQ(QueryValue("SELECT PayID FROM ChqMast WHERE ChqNo = '1001'"), "L1-001");
    EXPECT_EQ(money("SELECT ChqAmt FROM ChqMast WHERE ChqNo = '1001'"), M("120"));
    // The boxes are emptied after a change, so no cheque stays loaded and a number typed
    // afterwards is not enough to remove one.
    EXPECT_EQ(edit(f, "ChqNo")->text(), "");

    // Typed by hand, Update and Remove ask for a cheque taken with Edit.
    typeAndLeave(edit(f, "ChqNo"), "1002");
    click(button(f, "Cmd4"));
    EXPECT_EQ(r.lastText(), "Cheque No, Cheque Amount and Cheque Date is required");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ChqMast"), 2);
}

// Declared outside the unnamed namespace; inside it this would name a different function, one with
// no definition.
void RegisterServicingCollectMenuActions();

TEST_F(CollectScreens, TheMenuEntriesAndTheLoanScreensDrawdownButtonOpenTheScreens)
{
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"), "1000");
    RegisterServicingCollectMenuActions();
    QStringList opened;
    QString drawdownLoan;
    // Receives each dialog in place of its modal loop, which would otherwise wait for a user. It
    // notes the class, reads the loan box while the form is alive and answers Rejected.
    auto previous = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        opened << d.metaObject()->className();
        if (auto* dd = qobject_cast<Drawdown*>(&d)) drawdownLoan = dd->findChild<QLineEdit*>("LoanID")->text();
        return QDialog::Rejected;
    });
    ScriptedResponder r;
    for (const char* name : {"ExtendLoanMnu", "FolloUpMnu", "DueDateInq", "ChqMastMnu"}) {
        const MenuAction open = FindMenuAction(name);
        ASSERT_TRUE(bool(open)) << name;
        open();
    }
    // As the loan screen's drawdown button hands the loan over.
    HandOverDrawdownID.clear();
    HandOverDrawdownLoanID = "L1";
    FindMenuAction("Drawdown")();
    // The lambda holds the local lists by reference, so the former interceptor has to be back
    // before they go out of scope.
    SetModalInterceptor(previous);
    EXPECT_EQ(opened, (QStringList{"LoanExtendfrm", "FollowupFrm", "DueDateFrm", "ChqCtrlFrm", "Drawdown"}));
    EXPECT_EQ(drawdownLoan, "L1");
    // ChqMastMnu was the last menu entry opened and set this title; opening the drawdown leaves it
    // alone.
    EXPECT_EQ(ActionTitle, "Cheque Control");
}

TEST_F(CollectScreens, ADeletedDrawdownTakesItsPostedInvoiceWithIt)
{
    QString err;
    // The invoice is staged over a second connection, which must be open before the drawdown is
    // saved.
    ASSERT_TRUE(db_->open(ConnName::Accounting, Store::Accounting, true, &err)) << err.toStdString();
    Sys.LinkAcc = QStringLiteral("1");
    Exec("INSERT INTO LinkAccMast (SeqNo, LinkID, LinkDesc, LinkAccCode, LinkAccDesc) VALUES (1, 'HP', 'HP', '500-000', 'HP')");
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"), "1000");
    // A table name cannot be a bound value, so it is put into the SQL text. The count is read on
    // the accounting connection, not on the one that holds the loans.
    auto staged = [](const char* table) {
        return QueryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DocNo = 'HQ#DL0001'").arg(QString::fromLatin1(table)), {},
                          ConnName::Accounting).toInt();
    };
    ScriptedResponder r;
    {
        HandOverDrawdownID.clear();
        HandOverDrawdownLoanID = "L1";
        Drawdown f;
        r.answer(MsgResYes);
        // Saved just as proposed: nothing is drawn yet, so the box holds the whole 1000.
        click(button(f, "SaveCmd"));
        EXPECT_EQ(r.lastText(), "Record saved");
    }
    EXPECT_EQ(staged("TM_ARInvoice"), 1);
    EXPECT_EQ(staged("TM_ARInvoiceDTL"), 1);
    {
        // This time the drawdown ID is filled and the loan ID empty, which opens the stored
        // drawdown for deletion. The first form is already destroyed, so the second works from the
        // tables and these globals alone.
        HandOverDrawdownID = "HQ#DL0001";
        HandOverDrawdownLoanID.clear();
        Drawdown f;
        EXPECT_EQ(edit(f, "DrawDownAmt")->text(), "1,000.00");
        r.answer(MsgResYes);
        click(button(f, "CmdDelete"));
        EXPECT_EQ(r.lastText(), "Record deleted ");
        EXPECT_EQ(edit(f, "SID")->text(), "");
    }
    // The invoice head and its detail row must both go; a leftover in either would still show a
    // drawdown that no longer exists.
    EXPECT_EQ(staged("TM_ARInvoice"), 0);
    EXPECT_EQ(staged("TM_ARInvoiceDTL"), 0);
    // Deleting takes the 1000 back out of the loan's paid-out total, which leaves zero.
    EXPECT_EQ(money("SELECT PayOutAmt FROM LoanMast WHERE LoanID = 'L1'"), Money());
}
