// The special schedule grid driven by keys: the payable column's edits, their capital and the
// header totals, and the save that writes them and builds the repayment text.
#include "loanfixture.h"
#include "loansave_fields.h"
#include "loans/record/loanload.h"
#include "loans/record/loansave.h"
#include "loans/record/ui/NewLoanFrm.h"
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

TEST(RepaymentMemo, OneLinePerRunOfEqualPayables)
{
    auto m = [](const char* t) { return *Money::parse(QString::fromLatin1(t)); };
    QVector<Money> mixed{m("105")};
    for (int i = 0; i < 10; ++i) mixed << m("100.00");
    mixed << m("95");
    const struct { QVector<Money> p; QString text; } cases[] = {
        {mixed, "RM 105.00 X 1\r\nRM 100.00 X 10\r\nRM 95.00 X 1\r\n"},
        {QVector<Money>(12, m("93.33")), "RM 93.33 X 12\r\n"},
        {{m("50")}, "RM 50.00 X 1\r\n"},
        {{m("100"), m("90"), m("100")}, "RM 100.00 X 1\r\nRM 90.00 X 1\r\nRM 100.00 X 1\r\n"},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RepaymentMemoText(c.p), c.text);
}

class LoanScheduleGrid : public LoanTest {
protected:
    void SetUp() override
    {
        LoanTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        LoanSaveInput in;
        in.fields = NewLoanOf("HQ0001");
        in.mode = LoanMode::New;
        const LoanSaveOutcome o = SaveLoan(in);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        loanId = o.loanId;
        Exec("UPDATE LoanMast SET LateChargePerDay = 18, IntType = '$' WHERE LoanID = ?", {loanId});
        UserAllowEdit = true;
        HandOverText = "Edit Loan";
        HandOverLoanID = loanId;
    }
    // Opens the editor of a cell with F2, types the text and leaves it with Tab; false when no editor opens.
    static bool typeInCell(QTableWidget* g, int row, int col, const QString& text)
    {
        g->setFocus();
        g->setCurrentCell(row, col);
        QTest::keyClick(g, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor || !g->isAncestorOf(editor)) return false;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
        return true;
    }
    static QString cell(QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }
    static QString head(QTableWidget* g, int c) { return g->horizontalHeaderItem(c)->text(); }
    QString loanId;
};

TEST_F(LoanScheduleGrid, PayableEditsMoveCapitalAndTotalsAndTheSaveKeepsThem)
{
    ScriptedResponder r;
    NewLoanFrm f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&f] { return QApplication::activeWindow() == &f; }));
    f.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(5);
    auto* g = f.findChild<QTableWidget*>("SchDG");
    ASSERT_EQ(g->rowCount(), 12);
    EXPECT_EQ(head(g, 2), "Payable (1,120.00)");
    EXPECT_EQ(head(g, 3), "Capital (1,000.00)");
    EXPECT_EQ(head(g, 4), "Interest (120.00)");
    // Unticked, nothing can be edited; ticked, only the payable column.
    EXPECT_FALSE(typeInCell(g, 0, 2, "1"));
    QTest::mouseClick(f.findChild<QCheckBox*>("SchChanged"), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(f.findChild<QCheckBox*>("SchChanged")->isChecked());
    EXPECT_FALSE(typeInCell(g, 0, 3, "1"));
    const QString interest0 = cell(g, 0, 4);
    ASSERT_TRUE(typeInCell(g, 0, 2, "103.33"));
    EXPECT_EQ(cell(g, 0, 2), "103.33");
    EXPECT_EQ(cell(g, 0, 3), (*Money::parse("103.33") - *Money::parse(interest0)).toDisplay());
    EXPECT_EQ(head(g, 2), "Payable (1,130.00)");
    EXPECT_EQ(head(g, 3), "Capital (1,010.00)");
    EXPECT_EQ(head(g, 4), "Interest (120.00)");
    // A payable that is not a number is refused and the earlier amount comes back.
    ASSERT_TRUE(typeInCell(g, 11, 2, "abc"));
    EXPECT_EQ(r.lastText(), "Invlid amount");
    EXPECT_EQ(r.lastTitle(), f.windowTitle());
    EXPECT_EQ(cell(g, 11, 2), "93.37");
    // The capital must tally with the loan amount before the save writes anything.
    r.clear();
    QTest::mouseClick(f.findChild<QPushButton*>("SaveCmd"), Qt::LeftButton);
    EXPECT_EQ(r.texts(), QStringList{"Total capital payable 1,010.00 not tally with loan amount 1,000.00"});
    ASSERT_TRUE(typeInCell(g, 11, 2, "83.37"));
    EXPECT_EQ(head(g, 3), "Capital (1,000.00)");
    r.clear();
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.findChild<QPushButton*>("SaveCmd"), Qt::LeftButton);
    ASSERT_EQ(r.lastText(), "Loan ID " + loanId + " saved") << r.texts().join("|").toStdString();
    // The rebuilt schedule carries the hand edits, and the repayment text is built from it.
    EXPECT_EQ(cell(g, 0, 2), "103.33");
    EXPECT_EQ(cell(g, 11, 2), "83.37");
    EXPECT_EQ(Money::parse(QueryValue("SELECT PayableAmt FROM SchMast WHERE LoanID = ? AND SchID = 12", {loanId})),
              Money::parse("83.37"));
    EXPECT_EQ(QueryValue("SELECT Memo3 FROM LoanMast WHERE LoanID = ?", {loanId}),
              "RM 103.33 X 1\r\nRM 93.33 X 10\r\nRM 83.37 X 1\r\n");
}

TEST_F(LoanScheduleGrid, RepaymentTextAlreadyThereIsKept)
{
    Exec("UPDATE LoanMast SET Memo3 = 'AS AGREED' WHERE LoanID = ?", {loanId});
    ScriptedResponder r;
    NewLoanFrm f;
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.findChild<QPushButton*>("SaveCmd"), Qt::LeftButton);
    ASSERT_EQ(r.lastText(), "Loan ID " + loanId + " saved") << r.texts().join("|").toStdString();
    EXPECT_EQ(QueryValue("SELECT Memo3 FROM LoanMast WHERE LoanID = ?", {loanId}), "AS AGREED");
}
