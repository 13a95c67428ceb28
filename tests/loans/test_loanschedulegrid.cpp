// The special schedule grid driven by keys: the payable column's edits, their capital and the
// header totals, and the save that writes them and builds the repayment text.
#include "loanfixture.h"
#include "core/language.h"
#include "loansave_fields.h"
#include "loans/record/loanload.h"
#include "loans/record/loansave.h"
#include "loans/record/ui/NewLoanFrm.h"
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

// Tests how a hand-edited repayment schedule travels from the grid to the database and to the
// repayment text. The text builder is checked first on bare lists of amounts. The fixture then
// saves a real loan, so that the form opens on stored schedule rows, and the tests type into cells
// with key presses, read the totals in the column headings and save. The remaining tests cover a
// repayment text that already exists, the layout of the grids and total boxes in both languages,
// and the Chinese captions after a save. Language is process-wide, so the tests that switch it put
// it back at the end.
TEST(RepaymentMemo, OneLinePerRunOfEqualPayables)
{
    auto m = [](const char* t) { return *Money::parse(QString::fromLatin1(t)); };
    // 105, ten times 100 and 95 make twelve payables but only three lines of text, one for each
    // run.
    QVector<Money> mixed{m("105")};
    for (int i = 0; i < 10; ++i) mixed << m("100.00");
    mixed << m("95");
    // Only neighbouring equal amounts are joined: 100, 90, 100 gives three lines, not two. Every
    // line ends in a line break, the last included, and an empty list gives an empty text.
    const struct { QVector<Money> p; QString text; } cases[] = {
        {mixed, "RM 105.00 X 1\r\nRM 100.00 X 10\r\nRM 95.00 X 1\r\n"},
        {QVector<Money>(12, m("93.33")), "RM 93.33 X 12\r\n"},
        {{m("50")}, "RM 50.00 X 1\r\n"},
        {{m("100"), m("90"), m("100")}, "RM 100.00 X 1\r\nRM 90.00 X 1\r\nRM 100.00 X 1\r\n"},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RepaymentMemoText(c.p), c.text);
}

// The loan goes through SaveLoan instead of plain inserts, so its twelve schedule rows are the
// ones the program itself builds. A test that changes the loan by SQL must do so before it
// constructs the form.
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
        // The error text is streamed out because a failed save here ends SetUp and leaves loanId
        // empty.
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
        // The editor is found through the keyboard focus, so the window must be active and the
        // grid's page in front, or no editor is seen and the result is false.
        g->setFocus();
        g->setCurrentCell(row, col);
        QTest::keyClick(g, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // Focus may rest on a line edit elsewhere on the form; only one inside the grid counts as
        // the cell's editor.
        if (!editor || !g->isAncestorOf(editor)) return false;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
        // True means only that an editor opened. The grid may still reject the text, as it does
        // with letters in the payable column.
        return true;
    }
    static QString cell(QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }
    static QString head(QTableWidget* g, int c) { return g->horizontalHeaderItem(c)->text(); }
    // Assigned once the fixture's save succeeds; the tests use it in their queries and in the
    // expected messages.
    QString loanId;
};

TEST_F(LoanScheduleGrid, PayableEditsMoveCapitalAndTotalsAndTheSaveKeepsThem)
{
    ScriptedResponder r;
    NewLoanFrm f;
    f.show();
    f.activateWindow();
    // Activation is asynchronous, and typing into cells relies on the focus that comes with it.
    ASSERT_TRUE(QTest::qWaitFor([&f] { return QApplication::activeWindow() == &f; }));
    f.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(5);
    auto* g = f.findChild<QTableWidget*>("SchDG");
    ASSERT_EQ(g->rowCount(), 12);
    // The headings carry the column totals: 1,120.00 payable is 1,000.00 of capital plus 120.00 of
    // interest.
    EXPECT_EQ(head(g, 2), "Payable (1,120.00)");
    EXPECT_EQ(head(g, 3), "Capital (1,000.00)");
    EXPECT_EQ(head(g, 4), "Interest (120.00)");
    // Unticked, nothing can be edited; ticked, only the payable column.
    EXPECT_FALSE(typeInCell(g, 0, 2, "1"));
    // The click is aimed near the left edge, at the tick box itself, since the middle of a wide
    // check box can fall outside the part that reacts.
    QTest::mouseClick(f.findChild<QCheckBox*>("SchChanged"), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(f.findChild<QCheckBox*>("SchChanged")->isChecked());
    EXPECT_FALSE(typeInCell(g, 0, 3, "1"));
    // Read before the edit, because the row's interest must stay fixed while its capital takes the
    // whole change.
    const QString interest0 = cell(g, 0, 4);
    // Raising 93.33 to 103.33 adds 10.00, which must appear in both the payable and the capital
    // total and leave interest at 120.00.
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
    // This is the only prompt, so the tally check comes before the confirmation.
    EXPECT_EQ(r.texts(), QStringList{"Total capital payable 1,010.00 not tally with loan amount 1,000.00"});
    // Lowering the last payable from 93.37 to 83.37 takes back the 10.00 added to the first row,
    // and capital tallies again.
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
    // Compared as Money, so the way the database writes its decimals does not matter.
    EXPECT_EQ(Money::parse(QueryValue("SELECT PayableAmt FROM SchMast WHERE LoanID = ? AND SchID = 12", {loanId})),
              Money::parse("83.37"));
    // The twelve rows fall into runs of 1, 10 and 1, and 103.33 + 933.30 + 83.37 is still
    // 1,120.00.
    EXPECT_EQ(QueryValue("SELECT Memo3 FROM LoanMast WHERE LoanID = ?", {loanId}),
              "RM 103.33 X 1\r\nRM 93.33 X 10\r\nRM 83.37 X 1\r\n");
}

TEST_F(LoanScheduleGrid, RepaymentTextAlreadyThereIsKept)
{
    // Stored before the form opens, so the form loads it as the loan's existing text and the save
    // must not replace it with one built from the schedule.
    Exec("UPDATE LoanMast SET Memo3 = 'AS AGREED' WHERE LoanID = ?", {loanId});
    ScriptedResponder r;
    NewLoanFrm f;
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.findChild<QPushButton*>("SaveCmd"), Qt::LeftButton);
    ASSERT_EQ(r.lastText(), "Loan ID " + loanId + " saved") << r.texts().join("|").toStdString();
    EXPECT_EQ(QueryValue("SELECT Memo3 FROM LoanMast WHERE LoanID = ?", {loanId}), "AS AGREED");
}

// The grids' columns fit their headings and contents; the heading of each total stands over
// its box.
TEST_F(LoanScheduleGrid, ColumnsFitAndTotalHeadingsStandOverTheirBoxes)
{
    // The long payment and receipt numbers give the columns contents that can be wider than their
    // headings.
    Exec("INSERT INTO PaymentMast (PayID, LoanID, CustID, CompCode, PayDate, PayAmt, ReceiptNo, SchID) "
         "VALUES ('HQ#PAY000000123', ?, 'HQ0001', 'HQ', '2024-04-01', 1120, 'OR-000000000123', 1)",
         {loanId});
    Exec("INSERT INTO DrawDownMast (SID, LoanID, CustID, CompCode, TrxDate, DrawDownAmt, Payee) "
         "VALUES ('HQ#DL0001', ?, 'HQ0001', 'HQ', '2024-03-01', 1000, 'TAN AH KOW')",
         {loanId});
    // Headings differ in width between the languages, so a layout that fits one may cut the other.
    for (bool chinese : {false, true}) {
        SetLanguage(chinese);
        ScriptedResponder r;
        NewLoanFrm f;
        f.resize(900, 650);
        f.show();
        auto* tabs = f.findChild<QTabWidget*>("SSTab1");
        for (int page : {5, 6}) {
            tabs->setCurrentIndex(page);
            // Lets the event loop run so that pending layout work on the newly shown page is done
            // before widths are measured.
            QTest::qWait(20);
            for (QTableWidget* g : tabs->widget(page)->findChildren<QTableWidget*>()) {
                ASSERT_GT(g->rowCount() + g->columnCount(), 0) << g->objectName().toStdString();
                for (int c = 0; c < g->columnCount(); ++c) {
                    // A hidden column reports a width of zero and would fail both comparisons.
                    if (g->isColumnHidden(c)) continue;
                    const QString where = g->objectName() + QStringLiteral(" column %1 \"").arg(c) +
                                          g->horizontalHeaderItem(c)->text() + QLatin1Char('"');
                    EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c)) << where.toStdString();
                    // QTableView makes sizeHintForColumn protected, while it is public in
                    // QAbstractItemView, hence the cast.
                    EXPECT_GE(g->columnWidth(c), static_cast<QAbstractItemView*>(g)->sizeHintForColumn(c)) << where.toStdString();
                }
            }
        }
        // Proves that the payment row was loaded; otherwise the width checks above would have
        // passed on an empty grid.
        ASSERT_EQ(f.findChild<QTableWidget*>("PaymentRecordDG")->rowCount(), 1);
        tabs->setCurrentIndex(5);
        QTest::qWait(20);
        const char* pairs[][2] = {{"Label22", "PayOutAmt"},       {"lblTotPay", "TotPay"}, {"lblTotDiscAmt", "TotDiscAmt"},
                                  {"lblLoanBal2", "LoanBal2"},     {"Label45", "TotCollectorAmt"}, {"lblTotInt", "TotInt"},
                                  {"lblIntBal", "IntBal"}};
        QWidget* page = tabs->widget(5);
        for (const auto& p : pairs) {
            auto* label = f.findChild<QLabel*>(p[0]);
            auto* box = f.findChild<QLineEdit*>(p[1]);
            ASSERT_TRUE(label && box) << p[0];
            // Positions are mapped to the page, because label and box may have different parents
            // and their own coordinates could not be compared.
            const QRect l(label->mapTo(page, QPoint(0, 0)), label->size());
            const QRect b(box->mapTo(page, QPoint(0, 0)), box->size());
            // The heading's left edge has to fall within the width of its box; it need not line up
            // exactly.
            EXPECT_TRUE(l.left() >= b.left() && l.left() < b.right()) << p[0] << " stands at x " << l.left() << ", its box "
                                                                      << b.left() << " to " << b.right();
            EXPECT_LE(l.bottom(), b.top()) << p[0];
            EXPECT_LE(label->sizeHint().width(), label->width()) << p[0] << " is cut";
        }
    }
    SetLanguage(false);
}

// A save in Chinese keeps the Chinese caption.
TEST_F(LoanScheduleGrid, ChineseCaptionStaysAfterASave)
{
    // The language is set before the form is constructed, so the captions are Chinese from the
    // start.
    SetLanguage(true);
    ScriptedResponder r;
    NewLoanFrm f;
    ASSERT_EQ(f.windowTitle(), QStringLiteral("更改贷款 - Head Office"));
    // More replies are queued than the save is expected to need, since only the final message
    // matters here and not the number of prompts.
    for (int i = 0; i < 6; ++i) r.answer(MsgResYes);
    QTest::mouseClick(f.findChild<QPushButton*>("SaveCmd"), Qt::LeftButton);
    ASSERT_EQ(r.lastText(), QStringLiteral("贷款代号 ") + loanId + QStringLiteral(" 已储存")) << r.texts().join("|").toStdString();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("更改贷款 - Head Office"));
    EXPECT_EQ(f.findChild<QLabel*>("LoanLBL")->text(), QStringLiteral("更改贷款"));
    SetLanguage(false);
}
