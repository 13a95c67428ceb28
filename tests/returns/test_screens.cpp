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
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class ScreenTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CurrentUserID = S("U1");
        CurrentUserLevel = 5;
        CurrentCompCode = S("A01");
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
        Db::setServerNowForTesting(QDateTime());
        DbTest::TearDown();
    }
    static void clickCell(QTableWidget* t, int row, int col)
    {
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
    clickCell(vsd, 0, 3);
    EXPECT_EQ(QueryValue(S("SELECT COALESCE(AgreementPrint, 0) FROM LoanMast WHERE LoanID = 'K1'")).toInt(), 0);
    clickCell(vsd, 0, 5);
    EXPECT_EQ(vsd->item(0, 5)->checkState(), Qt::Checked);
    EXPECT_EQ(QueryValue(S("SELECT AgreementPrint FROM LoanMast WHERE LoanID = 'K1'")).toInt(), 1);
    // The loan went away meanwhile: the failure is shown and the box stays ticked.
    Exec(S("UPDATE LoanMast SET LoanID = 'K9' WHERE LoanID = 'K1'"));
    r.clear();
    clickCell(vsd, 0, 5);
    EXPECT_TRUE(r.lastText().startsWith(S("an error occur during update Lampiran"))) << r.lastText().toStdString();
    EXPECT_EQ(vsd->item(0, 5)->checkState(), Qt::Checked);
}

TEST_F(ScreenTest, NplProcessLeaveChecksAndPrint)
{
    ScriptedResponder r;
    RecordingEngine eng;
    NPLLoanFrm w(nullptr, &eng);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    r.answer(MsgResYes);
    QTest::mouseClick(w.findChild<QPushButton*>(S("SaveCmd")), Qt::LeftButton);
    EXPECT_EQ(r.texts(), (QStringList{S("Confirm to process ?"), S("Process done")}));
    EXPECT_EQ(w.findChild<QLineEdit*>(S("NoLoan_5"))->text(), S("1"));
    EXPECT_EQ(w.findChild<QLineEdit*>(S("LoanAmt_5"))->text(), S("700.00"));
    auto* box = w.findChild<QLineEdit*>(S("NoLoan_0"));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, S("12.6"));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->text(), S("13"));
    r.clear();
    r.answer(MsgResYes);
    QTest::mouseClick(w.findChild<QPushButton*>(S("CmdPrint")), Qt::LeftButton);
    ASSERT_EQ(eng.runs.size(), 1);
    EXPECT_EQ(eng.runs[0].file, S("NPL Report.rpt"));
    EXPECT_EQ(eng.runs[0].params.value(1), S("20191;13;True"));
    EXPECT_EQ(eng.runs[0].params.value(12), S("20242;700.00;True"));
    EXPECT_EQ(eng.runs[0].formula, S("{CompMast.CompCode}='A01'"));
}

TEST_F(ScreenTest, ExporterRefusesAWritingStatement)
{
    Exec(S("INSERT INTO UserAccess (UserID, MenuList) VALUES ('U1', ?)"), {S(kDataExportEditorGrant)});
    ScriptedResponder r;
    NPLExportfrm w;
    w.show();
    auto* sqls = w.findChild<QPlainTextEdit*>(S("SQLS"));
    ASSERT_TRUE(sqls->isVisibleTo(&w));
    sqls->setPlainText(S("UPDATE LoanMast SET LoanBal = 0"));
    r.answer(MsgResYes);
    QTest::mouseClick(w.findChild<QPushButton*>(S("SaveCmd")), Qt::LeftButton);
    EXPECT_TRUE(r.lastText().startsWith(S("SQL Statement error\n"))) << r.lastText().toStdString();
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM LoanMast WHERE LoanBal > 0")).toInt(), 2);
    // A user without the grant gets no editor.
    CurrentUserID = S("YOJ");
    NPLExportfrm plain;
    EXPECT_FALSE(plain.findChild<QPlainTextEdit*>(S("SQLS"))->isVisibleTo(&plain));
    EXPECT_FALSE(plain.findChild<QPushButton*>(S("Command1"))->isVisibleTo(&plain));
}

} // namespace
