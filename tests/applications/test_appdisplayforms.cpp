// The forms the application screen's fields show when they are left, typed with real keys.
#include "applications/ui/LoanAppFrm.h"
#include "core/db.h"
#include "core/globals.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {
class AppDisplayFormsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('HQ', 'Head Office')");
        Exec("INSERT INTO LoanTypeMast (LoanTypeID, LoanTypeDesc) VALUES ('MONTH', 'MONTH')");
        Exec("INSERT INTO GoldTypeMast (GoldID, GoldDesc) VALUES ('NIL', 'NIL')");
        Exec("INSERT INTO CustMast (CustID, CompCode, CustName) VALUES ('HQ0001', 'HQ', 'TAN AH KOW')");
        CurrentUserID = "M1";
        CurrentUserLevel = 3;
        CurrentCompCode = "HQ";
        CurrentCompDesc = "Head Office";
        ActionTitle = "New Application";
        HandOverCustID = "HQ0001";
    }
    void TearDown() override
    {
        ActionTitle.clear();
        HandOverCustID.clear();
        DbTest::TearDown();
    }
    // Focuses the box (on its tab), replaces its text by typing and leaves it with Tab.
    static void typeAndTab(LoanAppFrm& f, QLineEdit* e, const QString& text)
    {
        auto* tabs = f.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(e)) tabs->setCurrentIndex(i);
        QApplication::processEvents();
        e->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(e->hasFocus()) << e->objectName().toStdString();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }
};
}

TEST_F(AppDisplayFormsTest, LeavingAFieldShowsItsForm)
{
    struct Case {
        const char* field;
        const char* typed;
        const char* shown;    // the box's text once left
        const char* value;    // what the calculator and the save take
        const char* message;  // a refusal ("" when accepted)
        bool actionTitle;
        const char* other;    // a field the leave writes, and its text afterwards
        const char* otherText;
    };
    const Case cases[] = {
        {"TrxDate", "5/3/2024", "05-03-2024", "05-03-2024", "", false, "", ""},
        {"LoanAmt2", "8500", "8,500.00", "8500", "", false, "", ""},
        // Formatted, then the total: loan amount plus the financed premium.
        {"TopUpAmt", "1500", "1,500.00", "1,500.00", "", false, "LoanAmt", "10,000.00"},
        {"TopUpAmt", "1x", "1x", "1x", "Invalid Depostit Amount", false, "LoanAmt", "10,000.00"},
        {"TopUpAmt", "1500", "1,500.00", "1,500.00", "", false, "LoanAmt", "10,000.00"},
        {"InsRate", "12.0", "12.00", "12.0", "", false, "", ""},
        {"LoanTerm", "12", "12", "12", "", false, "LoanTerm3", "12"},
        {"LoanTerm3", "12", "12", "12", "", false, "", ""},
        // Not rewritten: the date only shows dd-MM-yyyy; the recalculation follows.
        {"NextDueDate", "15/1/2024", "15-01-2024", "15/1/2024", "", false, "InstallmentAmt", "100.00"},
        {"LoanAmt", "10000", "10,000.00", "10000", "", false, "LoanBal", "11,200.00"},
        // The rate the calculator takes is the one typed, not its two-decimal form:
        // 12.375 gives 103.12 (12.38 would give 103.17).
        {"InsRate", "12.375", "12.38", "12.375", "", false, "InstallmentAmt", "103.12"},
        {"TermInt", "50", "50", "50", "", false, "", ""},
        {"ExpectRental", "1234.5", "1,234.50", "1,234.50", "", false, "", ""},
        {"ForceSalesAmt", "-200", "-200", "-200", "Invalid amount", false, "", ""},
        {"PurchasePrice", "250000", "250,000.00", "250,000.00", "", false, "", ""},
        {"PropertyLand", "1,000", "1,000.00", "1,000.00", "", false, "", ""},
        {"BumiPrice", "0.5", "0.50", "0.50", "", false, "", ""},
        {"Construction", "75000", "75,000.00", "75,000.00", "", false, "", ""},
        {"SumInsured", "abc", "abc", "abc", "Invalid Amount", false, "", ""},
        {"SumInsured", "300000", "300,000.00", "300,000.00", "", false, "", ""},
        {"BuiltUpArea", "1500.4", "1,500", "1,500", "", false, "", ""},
        {"LandArea", "12000", "12,000", "12,000", "", false, "", ""},
        {"LandArea", "12 sq", "12 sq", "12 sq", "Invalid value", false, "", ""},
        {"ValuationDate", "1/2/2024", "01-02-2024", "01-02-2024", "", false, "", ""},
        {"ValuationDate", "1/2/2200", "1/2/2200", "1/2/2200", "Invalid Date", false, "", ""},
        {"LeaseHoldExpDate", "31/12/2099", "31-12-2099", "31-12-2099", "", false, "", ""},
        {"LeaseHoldExpDate", "31/2/2099", "31/2/2099", "31/2/2099", "Invalid date", false, "", ""},
        {"LeaseHoldExpDate", "28/2/2099", "28-02-2099", "28-02-2099", "", false, "", ""},
        // The zero test is at four decimals: 0.00005 is 0.0000 (half to even).
        {"LoanTerm", "0.00005", "0.00005", "0.00005", "Loan Term cannot in 0", true, "", ""},
        {"LoanTerm", "12", "12", "12", "", false, "", ""},
        {"LoanTerm3", "", "0", "0", "Bullet Term cannot in 0", true, "", ""},
    };
    ScriptedResponder r;
    r.takeFocus(true);
    LoanAppFrm f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.fieldText("DragLoan"), "Personal Loan");
    ASSERT_EQ(f.fieldText("LoanTypeID"), "MONTH");
    for (const Case& c : cases) {
        const std::string tag = std::string(c.field) + " \"" + c.typed + "\"";
        auto* e = f.findChild<QLineEdit*>(QString::fromLatin1(c.field));
        ASSERT_NE(e, nullptr) << tag;
        r.clear();
        typeAndTab(f, e, QString::fromLatin1(c.typed));
        if (HasFatalFailure()) return;
        if (*c.message) {
            ASSERT_EQ(r.prompts().size(), 1) << tag << ": " << r.texts().join(" | ").toStdString();
            EXPECT_EQ(r.lastText(), c.message) << tag;
            EXPECT_EQ(r.lastTitle(), c.actionTitle ? ActionTitle : f.windowTitle()) << tag;
            EXPECT_TRUE(e->hasFocus()) << tag; // the focus went back
        } else {
            EXPECT_TRUE(r.prompts().isEmpty()) << tag << ": " << r.texts().join(" | ").toStdString();
            EXPECT_FALSE(e->hasFocus()) << tag;
        }
        EXPECT_EQ(f.fieldText(c.field), c.shown) << tag;
        EXPECT_EQ(f.fieldValue(c.field), c.value) << tag;
        if (*c.other) EXPECT_EQ(f.fieldText(c.other), c.otherText) << tag;
    }
}

TEST_F(AppDisplayFormsTest, AFormOnlyShowsTheValueTyped)
{
    ScriptedResponder r;
    r.takeFocus(true);
    LoanAppFrm f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto* due = f.findChild<QLineEdit*>(QStringLiteral("NextDueDate"));
    auto* rate = f.findChild<QLineEdit*>(QStringLiteral("InsRate"));
    typeAndTab(f, due, QStringLiteral("5/3/2024"));
    typeAndTab(f, rate, QStringLiteral("12.375"));
    ASSERT_EQ(due->text(), "05-03-2024");
    ASSERT_EQ(rate->text(), "12.38");
    // Back in the box, the text typed is there to edit again; leaving it shows the form.
    due->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(due->text(), "5/3/2024");
    QTest::keyClick(due, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(due->text(), "05-03-2024");
    EXPECT_EQ(f.fieldValue("NextDueDate"), "5/3/2024");
    // A new entry replaces the value; a refused one stays as typed, without a form.
    typeAndTab(f, rate, QStringLiteral("abc"));
    EXPECT_EQ(r.lastText(), "Invalid Interest Amount");
    EXPECT_EQ(rate->text(), "abc");
    EXPECT_EQ(f.fieldValue("InsRate"), "abc");
    typeAndTab(f, rate, QStringLiteral("18"));
    EXPECT_EQ(rate->text(), "18.00");
    EXPECT_EQ(f.fieldValue("InsRate"), "18");
    // Clearing the form drops every kept value.
    f.ClearApplicationForm();
    EXPECT_EQ(f.fieldValue("NextDueDate"), "");
    EXPECT_EQ(f.fieldValue("InsRate"), "");
}
