// The data export's save run by its Alt letter while the focus is still in the statement box:
// an empty statement is refused, nothing is stored and the focus stays in the box. The returns'
// date boxes keep to the typed-date range.
#include "core/db.h"
#include "core/globals.h"
#include "returns/dataexport.h"
#include "returns/ui/LampiranB1.h"
#include "returns/ui/NPLExportfrm.h"
#include "returns/ui/NPLLoanFrm.h"
#include "support/test_saveroute.h"
#include <QComboBox>
#include <QDateEdit>

namespace {
class ReturnsSaveRouteTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CurrentUserID = QString::fromLatin1(kDataExportEditorUser);
        CurrentUserLevel = 5;
        CurrentCompCode = QStringLiteral("A01");
        Exec(QStringLiteral("INSERT INTO DataExport (SID, SQLStatement) VALUES ('Q1', 'SELECT LoanID FROM LoanMast')"));
    }
    // The editor, a statement named and written.
    static std::unique_ptr<QWidget> statement()
    {
        auto f = std::make_unique<NPLExportfrm>();
        f->findChild<QComboBox*>("SQLID")->setEditText(QStringLiteral("Q2"));
        f->findChild<QPlainTextEdit*>("SQLS")->setPlainText(QStringLiteral("SELECT CustID FROM CustMast"));
        return f;
    }
};
}

TEST_F(ReturnsSaveRouteTest, AnEmptiedStatementTypedBeforeTheSaveLetterIsRefusedAndNothingIsStored)
{
    const SaveRouteCase cases[] = {
        {"statement emptied", statement, "SQLS", "", "Command1", "SQL statement required", {QStringLiteral("DataExport")}},
        {"name emptied", statement, "SQLID", "", "Command1", "Data export name required", {QStringLiteral("DataExport")}},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefusedByEveryRoute(c);
}

// The date boxes of the returns keep to 01-01-1901 to 31-12-2100: a year typed beyond it is not
// taken.
TEST_F(ReturnsSaveRouteTest, AYearTypedOutsideTheRangeIsNotTaken)
{
    struct Case { const char* name; std::function<std::unique_ptr<QWidget>()> open; const char* box; const char* year; };
    const Case cases[] = {
        {"export from", statement, "FromDate", "2101"},
        {"export to", statement, "ToDate", "1899"},
        {"Lampiran B1 to", [] { return std::unique_ptr<QWidget>(std::make_unique<LampiranB1>()); }, "ToDate", "2101"},
        {"NPL up to", [] { return std::unique_ptr<QWidget>(std::make_unique<NPLLoanFrm>()); }, "UpToDate", "1899"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedResponder r;
        std::unique_ptr<QWidget> w = c.open();
        ASSERT_TRUE(ShowActive(*w));
        auto* box = w->findChild<QDateEdit*>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box);
        box->setDate(QDate(2024, 3, 5));
        box->setFocus(Qt::OtherFocusReason);
        box->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(box, QString::fromLatin1(c.year));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_GE(box->date(), QDate(1901, 1, 1));
        EXPECT_LE(box->date(), QDate(2100, 12, 31));
        w->close();
    }
}
