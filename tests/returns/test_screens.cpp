// The three screens driven by clicks and keys.
#include "core/db.h"
#include "core/globals.h"
#include "returns/dataexport.h"
#include "returns/ui/LampiranB1.h"
#include "returns/ui/NPLExportfrm.h"
#include "returns/ui/NPLLoanFrm.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "fixture.h"
#include "core/install.h"
#include "core/settings.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Drives the three return screens as a user would, finding widgets by object name and reading
// results from the widgets, the database, the recorded report runs or the exported files.
// ScriptedResponder supplies the answers to message boxes and keeps their texts, so a test queues
// its answer before the click that asks. SetUp pins the server clock to 15 June 2024, the date of
// loan K1 and one day before K2, and TearDown releases it.
class ScreenTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CurrentUserID = S("U1");
        CurrentUserLevel = 5;
        CurrentCompCode = S("A01");
        // The screens' results below depend on this date: it keeps K2 out of the Lampiran list and
        // makes 2024 the last of the six years.
        Db::setServerNowForTesting(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
        for (const char* q : {"INSERT INTO CompMast (CompCode, CompDesc) VALUES ('A01', 'Alpha')",
                              "INSERT INTO CustMast (CustID, CompCode, CustName) VALUES ('C1', 'A01', 'Ali')",
                              "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, LoanBal, LoanGroupID) "
                              "VALUES ('K1', 'A01', 'C1', '2024-06-15', 1500, 700, 'DALAM TINDAKAN MAHKAMAH')",
                              "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, LoanBal) VALUES ('K2', 'A01', 'C1', '2024-06-16', 1, 1)"})
            Exec(S(q));
    }
    void TearDown() override
    {
        // The pinned time is static state of Db and would carry over into later tests; an invalid
        // date-time clears it.
        Db::setServerNowForTesting(QDateTime());
        DbTest::TearDown();
    }
    static void clickCell(QTableWidget* t, int row, int col)
    {
        // A table takes mouse events on its viewport, and visualItemRect is in viewport
        // coordinates. The cell must already hold an item.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(row, col)).center());
    }
};

TEST_F(ScreenTest, LampiranB1TicksStoreAtOnceAndAFailurePutsTheBoxBack)
{
    ScriptedResponder r;
    r.answer(MsgResYes);
    LampiranB1 w;
    w.show();
    QTest::mouseClick(w.findChild<QPushButton*>(S("SaveCmd")), Qt::LeftButton);
    auto* vsd = w.findChild<QTableWidget*>(S("vsd"));
    ASSERT_EQ(vsd->rowCount(), 1);  // the loan of the next day is not listed
    EXPECT_EQ(vsd->item(0, 1)->text(), S("K1"));
    EXPECT_EQ(vsd->item(0, 4)->text(), S("1,500.00"));
    // Column 3 is not the tick column, so a click there must store nothing. COALESCE reads a flag
    // that was never written as 0.
    clickCell(vsd, 0, 3);
    EXPECT_EQ(QueryValue(S("SELECT COALESCE(AgreementPrint, 0) FROM LoanMast WHERE LoanID = 'K1'")).toInt(), 0);
    clickCell(vsd, 0, 5);
    EXPECT_EQ(vsd->item(0, 5)->checkState(), Qt::Checked);
    EXPECT_EQ(QueryValue(S("SELECT AgreementPrint FROM LoanMast WHERE LoanID = 'K1'")).toInt(), 1);
    // The loan went away meanwhile: the failure is shown and the box stays ticked.
    Exec(S("UPDATE LoanMast SET LoanID = 'K9' WHERE LoanID = 'K1'"));
    // Drops the earlier texts so that the last one can only come from the click below.
    r.clear();
    clickCell(vsd, 0, 5);
    EXPECT_TRUE(r.lastText().startsWith(S("an error occur during update Lampiran"))) << r.lastText().toStdString();
    // The click would have unticked the box, but the update finds no loan K1, so the tick is
    // restored to what was last stored.
    EXPECT_EQ(vsd->item(0, 5)->checkState(), Qt::Checked);
}

TEST_F(ScreenTest, NplProcessLeaveChecksAndPrint)
{
    ScriptedResponder r;
    RecordingEngine eng;
    NPLLoanFrm w(nullptr, &eng);
    w.show();
    // Without an active window the box would not get real focus, and the Tab below would not
    // trigger the check made on leaving it.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    r.answer(MsgResYes);
    QTest::mouseClick(w.findChild<QPushButton*>(S("SaveCmd")), Qt::LeftButton);
    EXPECT_EQ(r.texts(), (QStringList{S("Confirm to process ?"), S("Process done")}));
    // Box 5 is the last year, 2024, and holds K1 alone; K2 is dated a day too late.
    EXPECT_EQ(w.findChild<QLineEdit*>(S("NoLoan_5"))->text(), S("1"));
    EXPECT_EQ(w.findChild<QLineEdit*>(S("LoanAmt_5"))->text(), S("700.00"));
    auto* box = w.findChild<QLineEdit*>(S("NoLoan_0"));
    box->setFocus();
    // Selecting the old text makes the typing replace it. On leaving, 12.6 is rounded to the whole
    // number 13.
    box->selectAll();
    QTest::keyClicks(box, S("12.6"));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->text(), S("13"));
    r.clear();
    r.answer(MsgResYes);
    QTest::mouseClick(w.findChild<QPushButton*>(S("CmdPrint")), Qt::LeftButton);
    ASSERT_EQ(eng.runs.size(), 1);
    EXPECT_EQ(eng.runs[0].file, S("NPL Report.rpt"));
    // The typed 13 reaches the report, so printing takes what the boxes show and does not compute
    // the figures again.
    EXPECT_EQ(eng.runs[0].params.value(1), S("20191;13;True"));
    EXPECT_EQ(eng.runs[0].params.value(12), S("20242;700.00;True"));
    EXPECT_EQ(eng.runs[0].formula, S("{CompMast.CompCode}='A01'"));
}

TEST_F(ScreenTest, ExporterRefusesAWritingStatement)
{
    // Set before the form is built; the second form below is built after the user changes and
    // hides the editor.
    CurrentUserID = S(kDataExportEditorUser);
    ScriptedResponder r;
    NPLExportfrm w;
    w.show();
    auto* sqls = w.findChild<QPlainTextEdit*>(S("SQLS"));
    // Asks whether the box would show if its form did, which also works for the second form, never
    // shown itself.
    ASSERT_TRUE(sqls->isVisibleTo(&w));
    sqls->setPlainText(S("UPDATE LoanMast SET LoanBal = 0"));
    r.answer(MsgResYes);
    QTest::mouseClick(w.findChild<QPushButton*>(S("SaveCmd")), Qt::LeftButton);
    EXPECT_TRUE(r.lastText().startsWith(S("SQL Statement error\n"))) << r.lastText().toStdString();
    // Both K1 and K2 still have their balance, so the refused statement changed nothing.
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM LoanMast WHERE LoanBal > 0")).toInt(), 2);
    // Any other user gets no editor.
    CurrentUserID = S("yoj");
    NPLExportfrm plain;
    EXPECT_FALSE(plain.findChild<QPlainTextEdit*>(S("SQLS"))->isVisibleTo(&plain));
    EXPECT_FALSE(plain.findChild<QPushButton*>(S("Command1"))->isVisibleTo(&plain));
}

// The fetched template's quoting holds until the window closes: a refresh and a picked
// statement keep it. After the template has run, the statement box is reloaded from the local
// row of its name (none), so a second run asks for the statement.
TEST_F(ScreenTest, ExporterKeepsTheTemplatesQuotingAndReloadsItsName)
{
    QString err;
    ASSERT_TRUE(db_->open(ConnName::Central, Store::Central, true, &err)) << err.toStdString();
    // The column is added only where the central table lacks it, since the template row needs it
    // for its quote flag.
    if (!ColumnExists(S("DataExport"), S("Quote"), ConnName::Central))
        Exec(S("ALTER TABLE DataExport ADD Quote VARCHAR(1)"), {}, ConnName::Central);
    Exec(S("INSERT INTO DataExport (SID, SQLStatement, Quote) VALUES ('IDEAL UPLOAD', "
           "'SELECT LoanID, LoanGroupID FROM LoanMast WHERE LoanID = ''K1''', '1')"), {}, ConnName::Central);
    // The source is read while the connection is open. It is then closed, so that the screen has
    // to reach the central store through the install setting.
    const QString central = db_->dataSource(ConnName::Central);
    Db::close(ConnName::Central);
    SetInstallSetting(S("CentralDataSource"), central);
    WriteSetting(S("IDEAL"), S("IDEAL UPLOAD"));
    Sys.IDEAL = true;
    // Q1 asks for no header and sets no quote flag of its own, so any quotes in its export must
    // come from the template.
    Exec(S("INSERT INTO DataExport (SID, SQLStatement, ExportHeader) VALUES ('Q1', "
           "'SELECT LoanID, CustID FROM LoanMast WHERE LoanID = ''K2''', '0')"));
    const QString folder = db_->folder() + S("/csv");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder picker is a replaceable static function. The old one is kept and put back at the
    // end, because the substitute refers to this test's local folder.
    auto keepBrowse = NPLExportfrm::BrowseForFolder();
    NPLExportfrm::BrowseForFolder() = [&](QWidget*, const QString&) { return folder; };

    ScriptedResponder r;
    r.answer(MsgResYes);
    NPLExportfrm w;
    w.show();
    auto* sqls = w.findChild<QPlainTextEdit*>(S("SQLS"));
    auto* sqlid = w.findChild<QComboBox*>(S("SQLID"));
    auto click = [&](const char* n) { QTest::mouseClick(w.findChild<QPushButton*>(S(n)), Qt::LeftButton); };
    // Returns the text of the CSV files written since the last call and deletes them, so one
    // export cannot mix with the next. It uses EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    auto exported = [&] {
        QString all;
        for (const QString& n : QDir(folder).entryList({S("*.csv")}, QDir::Files)) {
            QFile f(QDir(folder).filePath(n));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            all += QString::fromLatin1(f.readAll());
            f.close();
            f.remove();
        }
        return all;
    };

    // Fetches the central template into the statement box and locks the name box.
    click("Command4");
    ASSERT_FALSE(sqls->toPlainText().isEmpty());
    EXPECT_FALSE(sqlid->isEnabled());
    click("SaveCmd");
    EXPECT_EQ(r.lastText(), S("Process completed"));
    // The run itself worked; the box is empty because no local statement has the template's name.
    EXPECT_EQ(sqls->toPlainText(), QString());
    click("SSCommand1");
    // (PostgreSQL gives the column names in small letters.)
    EXPECT_EQ(exported().toLower(), S("\"loanid\",\"loangroupid\"\r\n\"k1\",\"dalam tindakan mahkamah\"\r\n"));
    click("SaveCmd");
    EXPECT_EQ(r.lastText(), S("SQL Statement required"));

    // Refreshing unlocks the name box, and the Down key then picks the one local statement.
    click("SSCommand4");
    ASSERT_TRUE(sqlid->isEnabled());
    sqlid->setFocus();
    QTest::keyClick(sqlid, Qt::Key_Down);
    ASSERT_EQ(sqlid->currentText(), S("Q1"));
    ASSERT_FALSE(sqls->toPlainText().isEmpty());
    click("SaveCmd");
    EXPECT_EQ(r.lastText(), S("Process completed"));
    click("SSCommand1");
    // The values are quoted although Q1 did not ask for it, and there is no header line, which
    // follows Q1's own flag.
    EXPECT_EQ(exported(), S("\"K2\",\"C1\"\r\n"));
    NPLExportfrm::BrowseForFolder() = keepBrowse;
    Sys.IDEAL = false;
}

} // namespace
