// The data export editor: a name within its column and without control characters, a statement
// that is more than blanks, and Tab leaving the statement box.
#include "core/db.h"
#include "core/globals.h"
#include "returns/dataexport.h"
#include "returns/ui/NPLExportfrm.h"
#include "support/test_saveroute.h"
#include <QComboBox>

namespace {
// Stores the row Q1 before each test, so that a refused save can be shown to have left the table
// as it was.
class ExportEditorTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked here before anything touches the database.
        if (IsSkipped() || HasFatalFailure()) return;
        // The editor is the built-in user's.
        CurrentUserID = QString::fromLatin1(kDataExportEditorUser);
        CurrentUserLevel = 5;
        CurrentCompCode = QStringLiteral("A01");
        Exec(QStringLiteral("INSERT INTO DataExport (SID, SQLStatement) VALUES ('Q1', 'SELECT LoanID FROM LoanMast')"));
    }
    // A new form filled in with a good name and statement, Q2, that is not yet saved. Tests spoil
    // one box of it, so a refusal can come only from that box.
    static std::unique_ptr<QWidget> statement()
    {
        auto f = std::make_unique<NPLExportfrm>();
        f->findChild<QComboBox*>("SQLID")->setEditText(QStringLiteral("Q2"));
        f->findChild<QPlainTextEdit*>("SQLS")->setPlainText(QStringLiteral("SELECT CustID FROM CustMast"));
        return f;
    }
};
}

TEST_F(ExportEditorTest, ABlankNameOrStatementTypedBeforeTheSaveIsRefused)
{
    const QStringList table{QStringLiteral("DataExport")};
    // Both values are text to the box, yet count as blank; the other box keeps its good value from
    // statement().
    const SaveRouteCase cases[] = {
        {"statement of one space", statement, "SQLS", " ", "Command1", "SQL statement required", table},
        {"name of spaces", statement, "SQLID", "   ", "Command1", "Data export name required", table},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefused(c);
}

TEST_F(ExportEditorTest, TheNameKeepsToItsColumnAndRefusesAControlCharacter)
{
    ScriptedResponder r;
    std::unique_ptr<QWidget> w = statement();
    ASSERT_TRUE(ShowActive(*w));
    // SQLID is the one box tied to a column, SID; for other names the lambda gives none.
    ExpectBoxesWithinColumns(*w, QStringLiteral("DataExport"), 1,
                             [](const QString& box) { return box == QLatin1String("SQLID") ? QStringLiteral("SID") : QString(); });
    // The check above leaves the name cut to 100 characters, the width the save also enforces.
    EXPECT_EQ(w->findChild<QComboBox*>("SQLID")->currentText().size(), 100);

    // A pasted name holding a control character: the save does not run.
    const QStringList before = TableRows(QStringLiteral("DataExport"));
    auto* name = w->findChild<QComboBox*>("SQLID");
    name->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([name] { return HoldsFocus(name); }, 1000));
    name->lineEdit()->selectAll();
    // The literal is split because a hex escape runs on over the hex digits after it: unsplit, it
    // would be the one character 0x12 instead of 0x01 and a 2.
    name->lineEdit()->insert(QStringLiteral("Q\x01" "2"));
    r.clear();
    RunCommandFrom(name, w->findChild<QAbstractButton*>("Command1"));
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Invalid character in text, please check")});
    EXPECT_EQ(TableRows(QStringLiteral("DataExport")), before);
    w->close();
}

TEST_F(ExportEditorTest, TabLeavesTheStatementBoxInsteadOfTypingATab)
{
    ScriptedResponder r;
    std::unique_ptr<QWidget> w = statement();
    ASSERT_TRUE(ShowActive(*w));
    auto* sqls = w->findChild<QPlainTextEdit*>("SQLS");
    TypeInto(sqls, QStringLiteral("SELECT 1"));
    // QPlainTextEdit takes Tab as text by default, so the test checks both that the text is
    // unchanged and that the focus has gone.
    QTest::keyClick(sqls, Qt::Key_Tab);
    EXPECT_EQ(sqls->toPlainText(), QStringLiteral("SELECT 1"));
    EXPECT_FALSE(HoldsFocus(sqls));
    w->close();
}

// The save itself refuses what the editor would: whatever the screen did.
TEST_F(ExportEditorTest, TheSaveRefusesALongOrBlankNameAndABlankStatement)
{
    struct Case {
        const char* name;
        QString sid, sql, error;
    };
    const Case cases[] = {
        {"name longer than its column", QString(101, QLatin1Char('N')), "SELECT 1", "SID is too long: 101 characters, the database holds 100"},
        {"name of blanks", "  ", "SELECT 1", "Data export name required"},
        {"name with a control character", "Q\x01" "2", "SELECT 1", "Invalid character in text, please check"},
        {"statement of one tab", "Q2", "\t", "SQL statement required"},
        {"statement of one space", "Q2", " ", "SQL statement required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = TableRows(QStringLiteral("DataExport"));
        ExportStatement s;
        s.sid = c.sid;
        s.sql = c.sql;
        QString error;
        EXPECT_FALSE(SaveExportStatement(s, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(TableRows(QStringLiteral("DataExport")), before);
    }
    // Exactly 100 characters still saves; with the 101 of the first case this pins the limit from
    // both sides.
    ExportStatement fits;
    fits.sid = QString(100, QLatin1Char('N'));
    fits.sql = QStringLiteral("SELECT 1");
    QString error;
    EXPECT_TRUE(SaveExportStatement(fits, &error)) << error.toStdString();
}
