// The application screen on a database: opening, loading and its refusals, locks, the
// recalculation on leaving the terms, numbering and the value forms.
#include "applications/apprecord.h"
#include "core/language.h"
#include "applications/ui/LoanAppFrm.h"
#include "core/db.h"
#include "core/globals.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
// Seeds two companies, the code tables and one customer, then signs in M1, a level-3 user of HQ.
// Loading is tested on rows that insertApp writes by plain SQL, so those tests do not depend on
// the screen's own save.
class AppScreenTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure inside the base SetUp ends just that function. Without this
        // check the inserts below would run even though the database may not be open.
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('HQ', 'Head Office')");
        Exec("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('KL', 'Kuala Lumpur')");
        for (const char* t : {"MONTH", "WEEK"}) Exec("INSERT INTO LoanTypeMast (LoanTypeID, LoanTypeDesc) VALUES (?, ?)", {t, t});
        for (const char* g : {"NIL", "HOUSE"}) Exec("INSERT INTO GoldTypeMast (GoldID, GoldDesc) VALUES (?, ?)", {g, g});
        Exec("INSERT INTO CollateralMast (CollateralID, CollateralDesc) VALUES ('LAND', 'Land')");
        Exec("INSERT INTO CustMast (CustID, CompCode, CustName) VALUES ('HQ0001', 'HQ', 'TAN AH KOW')");
        CurrentUserID = "M1";
        CurrentUserLevel = 3;
        CurrentCompCode = "HQ";
        CurrentCompDesc = "Head Office";
    }
    // Stores an HQ application of 10,000 at rate 12 over a term of 12. The results 1.11, 2.22 and
    // 3.33 are not what such terms calculate to (ChangedTermsRecalculateWhenLeft gets an
    // installment of 100.00), so a load that overwrote them would show. The binds follow the
    // question marks: id, loan, purpose, the two statuses, then the recommending user.
    static void insertApp(const QString& id, const QString& purpose = "HOUSE", const QString& s1 = "Approved",
                          const QString& s2 = "", const QString& u1 = "S1", const QString& loanId = "")
    {
        Exec("INSERT INTO AppMast (AppID, LoanID, CustID, TrxDate, NextDueDate, LoanAmt2, TopUpAmt, LoanAmt, LoanTypeID, "
             "LoanType, DragLoan, LoanPurpose, InsRate, LoanTerm, InstallmentAmt, LastPayment, LoanBal, CollateralID, "
             "AppStatus, AppStatus2, ApprovedUser, ApprovedUser2, UserID, LoanTerm3, Opt2) VALUES "
             "(?, ?, 'HQ0001', '2024-01-02', '2024-01-15', 10000, 0, 10000, 'MONTH', 'Secured', 0, ?, 12, 12, 1.11, "
             "2.22, 3.33, '', ?, ?, ?, '', 'C1', 12, 1)",
             {id, loanId, purpose, s1, s2, u1});
    }
    // Looks a control up by its object name. findChild gives null when the name or the class does
    // not match, and the callers use the result at once, so renaming a control or changing its
    // class means changing these tests too.
    template <class T> static T* child(QWidget& w, const char* n) { return w.findChild<T*>(QString::fromLatin1(n)); }
};
}

TEST_F(AppScreenTest, LoadsTheStoredValuesAndLocks)
{
    insertApp("HQ#AP0001");
    // The form reads this global while it is being constructed, so it has to be set first. The
    // responder must also exist before the form, because loading can already raise prompts.
    HandOverAppID = "HQ#AP0001";
    ScriptedResponder r;
    LoanAppFrm f;
    EXPECT_TRUE(r.prompts().isEmpty()) << r.lastText().toStdString();
    EXPECT_EQ(f.windowTitle(), "Loan Application - Head Office");
    // insertApp stores no name; this one is looked up from CustMast through CustID.
    EXPECT_EQ(f.fieldText("CustName"), "TAN AH KOW");
    EXPECT_EQ(f.fieldText("TrxDate"), "02-01-2024");
    EXPECT_EQ(f.fieldText("LoanAmt"), "10,000.00");
    // The stored results win over the scheme's recalculation.
    EXPECT_EQ(f.fieldText("InstallmentAmt"), "1.11");
    EXPECT_EQ(f.fieldText("LoanBal"), "3.33");
    EXPECT_EQ(f.fieldText("LoanPurpose"), "HOUSE");
    EXPECT_EQ(f.fieldText("AppStatus2"), "");
    // An empty stored collateral selects nothing: -1 is QComboBox's index for no current item.
    EXPECT_EQ(child<QComboBox>(f, "CollateralID")->currentIndex(), -1);
    EXPECT_EQ(f.fieldText("Opt2"), "1");
    // insertApp writes no company column, so the screen has to work this out. The number's prefix,
    // the customer and the signed-in company are all HQ here, so the test does not tell which one
    // was used.
    EXPECT_EQ(f.fieldText("CompCode"), "HQ");
    // Recommended by another user: a Manager may only give the final decision.
    EXPECT_FALSE(child<QComboBox>(f, "AppStatus")->isEnabled());
    EXPECT_TRUE(child<QComboBox>(f, "AppStatus2")->isEnabled());
    EXPECT_FALSE(child<QWidget>(f, "F1")->isEnabled());
}

TEST_F(AppScreenTest, LoadRefusals)
{
    struct Case { const char* id; const char* setup; const char* message; };
    insertApp("HQ#AP0002");
    // Breaks a row that would otherwise load. FORTNIGHT is not among the seeded loan types, MONTH
    // and WEEK.
    Exec("UPDATE AppMast SET LoanTypeID = 'FORTNIGHT' WHERE AppID = 'HQ#AP0002'");
    insertApp("HQ#AP0003");
    Exec("UPDATE AppMast SET DragLoan = 7 WHERE AppID = 'HQ#AP0003'");
    const Case cases[] = {
        {"HQ#AP0999", "", "Application HQ#AP0999 not found"},
        {"HQ#AP0002", "", "an error occur during reading record\nLoanTypeID: \"FORTNIGHT\" is not in the list"},
        {"HQ#AP0003", "", "an error occur during reading record\nDragLoan: the scheme \"7\" is not in the list"},
    };
    // Loading happens in the constructor, so each case needs a new responder and a new form.
    for (const Case& c : cases) {
        HandOverAppID = c.id;
        ScriptedResponder r;
        LoanAppFrm f;
        // Exactly one prompt: a second one would mean the load went on after the refusal.
        ASSERT_EQ(r.prompts().size(), 1) << c.id;
        EXPECT_EQ(r.lastText(), c.message);
        EXPECT_EQ(r.lastTitle(), f.windowTitle());
        // The form is cleared, its code-table lists too.
        EXPECT_EQ(f.fieldText("AppID"), "");
        EXPECT_EQ(child<QComboBox>(f, "LoanTypeID")->count(), 0) << c.id;
    }
}

TEST_F(AppScreenTest, RemovedPurposeStillLoads)
{
    // SHOPLOT is not among the seeded codes. Unlike an unknown loan type it must not stop the
    // load, and the stored text stays visible so that saving again does not lose it.
    insertApp("HQ#AP0001", "SHOPLOT");
    HandOverAppID = "HQ#AP0001";
    ScriptedResponder r;
    LoanAppFrm f;
    EXPECT_TRUE(r.prompts().isEmpty()) << r.lastText().toStdString();
    EXPECT_EQ(f.fieldText("LoanPurpose"), "SHOPLOT");
    EXPECT_EQ(f.fieldText("LoanAmt"), "10,000.00");
}

TEST_F(AppScreenTest, ChangedTermsRecalculateWhenLeft)
{
    // A customer handed over, with no application, opens a new application for that customer under
    // the signed-in user.
    HandOverCustID = "HQ0001";
    ScriptedResponder r;
    LoanAppFrm f;
    f.show();
    // The focus changes below need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.fieldText("CustName"), "TAN AH KOW");
    EXPECT_EQ(f.fieldText("UserID"), "M1");
    // Types as a user would: focus, replace the whole content, leave with Tab. Leaving is what
    // runs the box's check and the recalculation, and the events are processed before the caller
    // reads any result.
    auto type = [&](const char* name, const char* text) {
        auto* e = child<QLineEdit>(f, name);
        e->setFocus();
        QApplication::processEvents();
        e->selectAll();
        if (*text) QTest::keyClicks(e, QString::fromLatin1(text));
        else QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    };
    type("LoanAmt2", "10000");
    type("TopUpAmt", "0");
    // The total is the sum of the two parts, 10,000 + 0, filled in without being typed.
    EXPECT_EQ(f.fieldText("LoanAmt"), "10,000.00");
    // In the order Tab goes: an empty term is refused as soon as it is left.
    type("InsRate", "12");
    type("LoanTerm", "12");
    // Leaving LoanTerm fills LoanTerm3 with the same value.
    EXPECT_EQ(f.fieldText("LoanTerm3"), "12");
    type("LoanTerm3", "12");
    type("NextDueDate", "15-01-2024");
    // One month's interest alone: 10,000 × 12% ÷ 12 = 100.00.
    EXPECT_EQ(f.fieldText("InstallmentAmt"), "100.00");
    // Flexi scheme picked: recalculated at once.
    child<QComboBox>(f, "DragLoan")->setCurrentIndex(1);
    // The level payment at 1% a month over 12 months: 10,000 × 0.01 ÷ (1 − 1.01^-12) = 888.49. The
    // index was set from code without emitting activated, so the recalculation has to follow the
    // index change itself.
    EXPECT_EQ(f.fieldText("InstallmentAmt"), "888.49");
    EXPECT_EQ(f.fieldText("LastPayment"), "888.88");
    // A new first due date or total, left, recalculates (stale values are never kept).
    type("NextDueDate", "15-02-2024");
    EXPECT_NE(f.fieldText("LastPayment"), "888.88");
    type("LoanAmt", "20000");
    // The typed total replaces the sum of the parts. Twice the amount gives 1,776.98, rounded from
    // the doubled exact payment.
    EXPECT_EQ(f.fieldText("InstallmentAmt"), "1776.98");
    EXPECT_EQ(f.fieldText("LoanBal"), "20000");
    // Checked before the refusal below, so that a prompt from the valid steps is not mistaken for
    // it.
    EXPECT_TRUE(r.prompts().isEmpty()) << r.texts().join(" | ").toStdString();
    // A refused term keeps the focus and shows its message.
    type("LoanTerm", "");
    EXPECT_EQ(r.lastText(), "Loan Term cannot in 0");
    // The emptied term is read as zero, and that is what the box then shows.
    EXPECT_EQ(f.fieldText("LoanTerm"), "0");
}

TEST_F(AppScreenTest, ApprovalPicksStamp)
{
    // Fixes the server clock so that the approval stamp can be compared to the second.
    Db::setServerNowForTesting(QDateTime(QDate(2024, 6, 10), QTime(10, 30)));
    insertApp("HQ#AP0001", "HOUSE", "Pending", "", "");
    HandOverAppID = "HQ#AP0001";
    ScriptedResponder r;
    LoanAppFrm f;
    auto* s2 = child<QComboBox>(f, "AppStatus2");
    s2->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt sends only for a user's
    // choice, so the test emits it by hand.
    emit s2->activated(1);
    EXPECT_EQ(r.lastText(), "Recommended not approved, please approve before final approve");
    // The refused choice is taken back, so the final status cannot stand without a recommendation.
    EXPECT_EQ(s2->currentText(), "");
    auto* s1 = child<QComboBox>(f, "AppStatus");
    s1->setCurrentIndex(2);
    emit s1->activated(2);
    EXPECT_EQ(f.fieldText("ApprovedUser"), "M1");
    EXPECT_EQ(f.fieldText("ApprovalDate"), "10-06-2024 10:30:00");
    // The clock is shared state; an empty time removes the fixed one before the next test.
    Db::setServerNowForTesting(QDateTime());
}

TEST_F(AppScreenTest, NumberingPerCompany)
{
    Transaction tx;
    EXPECT_EQ(NextApplicationCode("HQ"), "HQ#AP0001");
    EXPECT_EQ(NextApplicationCode("HQ"), "HQ#AP0002");
    // Each company has its own counter, so KL starts at 1 after HQ has drawn two.
    EXPECT_EQ(NextApplicationCode("KL"), "KL#AP0001");
    tx.rollback();
    Transaction tx2;
    EXPECT_EQ(NextApplicationCode("HQ"), "HQ#AP0001"); // a rolled-back save gives its number back
    tx2.commit();
    // The company is the part of the number before the hash sign.
    EXPECT_EQ(ApplicationCompany("HQ#AP0001"), "HQ");
}

TEST_F(AppScreenTest, NumberingSkipsStoredCodes)
{
    // A restored backup: the counter stands at 1 while codes 2 and 3 are stored.
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('HQ#AP', '1', '0')");
    insertApp("HQ#AP0002");
    insertApp("HQ#AP0003");
    insertApp("KL#AP0005");
    Transaction tx;
    // The counter offers 2 and then 3, both taken, so 4 is the first free number.
    EXPECT_EQ(NextApplicationCode("HQ"), "HQ#AP0004");
    EXPECT_EQ(NextApplicationCode("HQ"), "HQ#AP0005"); // another company's code is no hindrance
    tx.commit();
    // The skipped numbers are written to the counter as well, so the next draw starts after 5.
    EXPECT_EQ(QueryValue("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ#AP'").toInt(), 5);
}

TEST_F(AppScreenTest, ValueFormsStoreAndReadBack)
{
    // Pins the sizes of the two column lists, which differ by five. A column added to the table
    // has to be entered in the lists and counted here.
    EXPECT_EQ(AppMastColumns().size(), 64);
    EXPECT_EQ(AppMastUpdateColumns().size(), 59);
    QStringList marks;
    QVariantList binds;
    // Turns a box's text into the value to bind. A failed ASSERT ends only this lambda, leaving
    // one bind too few for the marks.
    auto add = [&](const QString& col, const QString& text) {
        QString error;
        const auto v = AppColumnValue(col, text, &error);
        ASSERT_TRUE(v) << error.toStdString();
        binds << *v;
    };
    // Names and texts pair by position, so an entry added to one list needs its partner at the
    // same place in the other.
    const QStringList cols = {"AppID", "TrxDate", "LoanAmt2", "TopUpAmt", "LoanTerm", "Opt1", "DragLoan",
                              "ApprovalDate", "Remarks", "NextDueDate"};
    const QStringList texts = {"HQ#AP0001", "05-03-2024", "10,000.50", "", "12", "1", "1", "", "", ""};
    for (int i = 0; i < cols.size(); ++i) { add(cols[i], texts[i]); marks << "?"; }
    Exec(QStringLiteral("INSERT INTO AppMast (%1) VALUES (%2)").arg(cols.join(", "), marks.join(", ")), binds);
    const Recordset rs = ReadApplicationRow("HQ#AP0001");
    ASSERT_FALSE(rs.isEmpty());
    EXPECT_EQ(rs.date(0, "TrxDate"), QDate(2024, 3, 5));
    EXPECT_EQ(rs.money(0, "LoanAmt2").toDisplay(), "10,000.50");
    // Empty text is stored by kind of column: money becomes zero, a date becomes null and plain
    // text stays an empty string.
    EXPECT_TRUE(rs.money(0, "TopUpAmt").isZero());
    EXPECT_FALSE(rs.isNull(0, "TopUpAmt"));
    EXPECT_TRUE(rs.isNull(0, "NextDueDate"));
    EXPECT_TRUE(rs.isNull(0, "ApprovalDate"));
    EXPECT_EQ(rs.text(0, "Remarks"), "");
    EXPECT_FALSE(rs.isNull(0, "Remarks"));
    EXPECT_EQ(rs.integer(0, "Opt1"), 1);
    // Text that does not parse as the column's kind gives no value at all, so it never reaches a
    // statement.
    EXPECT_FALSE(AppColumnValue("LoanAmt2", "1); DROP TABLE AppMast; --"));
    EXPECT_FALSE(AppColumnValue("TrxDate", "31-02-2024"));
    EXPECT_TRUE(ApprovedForLending("Approved", "Approved", ""));
    // Both approvals are there, but a non-empty third argument, a loan number, rules the
    // application out.
    EXPECT_FALSE(ApprovedForLending("Approved", "Approved", "HQ0001-1"));
}

TEST_F(AppScreenTest, TabsInBothLanguages)
{
    HandOverCustID = "HQ0001";
    for (bool chinese : {false, true}) {
        // The language is set before the form is built, as the captions are checked straight after
        // construction.
        SetLanguage(chinese);
        LoanAppFrm f;
        f.resize(1000, 700);
        auto* tabs = child<QTabWidget>(f, "SSTab1");
        ASSERT_EQ(tabs->count(), 4);
        EXPECT_TRUE(tabs->tabText(2).startsWith(chinese ? "其他" : " "));
        // Pictures are saved only when this variable names a folder, for example as
        // LoanAppFrm_zh_tab2.png; otherwise the loop just switches through the tabs.
        const QString dir = qEnvironmentVariable("KESTREL_SCREENSHOT_DIR");
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            if (!dir.isEmpty()) f.grab().save(QDir(dir).filePath(QStringLiteral("LoanAppFrm_%1_tab%2.png").arg(chinese ? "zh" : "en").arg(i)));
        }
        EXPECT_EQ(child<QPushButton>(f, "SaveCmd")->text(), chinese ? "储存(&S)" : "&Save");
    }
    SetLanguage(false);
}
