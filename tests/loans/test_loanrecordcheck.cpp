// The loan save's own check of the record: bad values, instalments that do not tally with
// the terms, dates outside the typed range and companies the user may not work for are
// refused before anything is stored, by the save and by the screen before it asks.
#include "loanfixture.h"
#include "support/screens.h"
#include "core/language.h"
#include "loansave_fields.h"
#include "loans/record/loanload.h"
#include "loans/record/loansave.h"
#include "loans/record/ui/NewLoanFrm.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <vector>

namespace {
using Changes = std::vector<std::pair<const char*, const char*>>;

LoanFields withChanges(LoanFields f, const Changes& changes)
{
    for (const auto& [c, v] : changes) f[QString::fromLatin1(c)] = QString::fromUtf8(v);
    return f;
}

QString describe(const Changes& changes)
{
    QStringList parts;
    for (const auto& [c, v] : changes) parts << QString::fromLatin1(c) + "=" + QString::fromUtf8(v);
    return parts.join(" ");
}
}

class LoanRecordCheck : public LoanTest {
protected:
    // What a refused save must leave as it was.
    struct Stored {
        int loans, counters, rows;
        QString totLoan;
        bool operator==(const Stored&) const = default;
    };
    static Stored stored()
    {
        return {QueryValue("SELECT COUNT(*) FROM LoanMast").toInt(), QueryValue("SELECT COUNT(*) FROM NumberMast").toInt(),
                QueryValue("SELECT COUNT(*) FROM SchMast").toInt(),
                Money::fromVariant(QueryValue("SELECT TotLoan FROM CustMast WHERE CustID = 'HQ0001'")).toSql()};
    }
    static LoanSaveOutcome save(const LoanFields& f)
    {
        LoanSaveInput in;
        in.fields = f;
        in.mode = LoanMode::New;
        return SaveLoan(in);
    }
    // Each refused record: the message and the field of both the check and the save, and nothing stored.
    void expectRefused(const LoanFields& f, const QString& message, const QString& field, const QString& what)
    {
        const Stored before = stored();
        const LoanCheckResult c = CheckLoanRecord(f, true);
        EXPECT_EQ(c.message, message) << what.toStdString();
        EXPECT_EQ(c.field, field) << what.toStdString();
        const LoanSaveOutcome o = save(f);
        EXPECT_FALSE(o.ok) << what.toStdString();
        EXPECT_EQ(o.refusal.message, message) << what.toStdString();
        EXPECT_EQ(o.error, message) << what.toStdString();
        EXPECT_EQ(o.loanId, "") << what.toStdString();
        EXPECT_TRUE(stored() == before) << what.toStdString();
    }
};

TEST_F(LoanRecordCheck, BadValuesAreRefusedWithTheFieldsMessage)
{
    struct Case { Changes changes; const char* message; const char* field; };
    const Case cases[] = {
        // Numbers below 0.
        {{{"LoanAmt", "-5000"}}, "Invalid Loan Amt", "LoanAmt"},
        {{{"InsRate", "-3"}}, "Invalid Interest Amount", "InsRate"},
        {{{"LateChargePerDay", "-5"}}, "Invalid Late Interest Rate PA", "LateChargePerDay"},
        {{{"LoanAmt2", "-100"}}, "Invalid Loan Amt", "LoanAmt2"},
        {{{"FirstPayment", "-100"}, {"InstallmentAmt", "-100"}}, "Invalid First Payment Amount, Please check", "FirstPayment"},
        {{{"ProcessFee", "-250"}}, "Invalid amount, Please check", "ProcessFee"},
        {{{"DepositAmt", "-250"}}, "Invalid Stamp Fee, Please check", "DepositAmt"},
        {{{"LegalFee", "-250"}}, "Invalid amount, Please check", "LegalFee"},
        {{{"SalesmanComm", "-99"}}, "Invalid amount, Please check", "SalesmanComm"},
        {{{"IntroducerAmt", "-99"}}, "Invalid amount, Please check", "IntroducerAmt"},
        {{{"TermInt", "abc"}}, "Invalid Term Interest, Please check", "TermInt"},
        // Whole terms and periods.
        {{{"LoanTerm", "2.5"}}, "Invalid Loan Term Value", "LoanTerm"},
        {{{"LoanTerm2", "2.5"}}, "Invalid Grace Period Value", "LoanTerm2"},
        {{{"LoanTerm2", "abc"}}, "Invalid Grace Period Value", "LoanTerm2"},
        {{{"LoanTerm2", "-1"}}, "Invalid Grace Period Value", "LoanTerm2"},
        {{{"OfferDays", "2.5"}}, "Invalid data", "OfferDays"},
        // Dates outside the typed range.
        {{{"TrxDate", "01-01-1899"}}, "Invalid date, Please check", "TrxDate"},
        {{{"TrxDate", "31-12-9999"}}, "Invalid date, Please check", "TrxDate"},
        {{{"NextDueDate", "15-06-9999"}}, "Invalid Date format", "NextDueDate"},
        {{{"StampingDate", "01-01-1899"}}, "Invalid date", "StampingDate"},
        {{{"EndTermIntDate", "01-01-2101"}}, "Invalid date, Please check", "EndTermIntDate"},
        // A schedule running past the range.
        {{{"NextDueDate", "15-06-2100"}}, "Due date of instalment 8 is outside 01-01-1901 to 31-12-2100, Please check", "LoanTerm"},
        // Instalments and balance against the terms: a new amount, a shorter term, a grace period.
        {{{"LoanAmt", "20000"}},
         "Installment not tally with Loan Amount, Interest Rate and Loan Term (1,866.67 / 1,866.63), please press Cal. Payment",
         "FirstPayment"},
        {{{"LoanTerm", "6"}},
         "Installment not tally with Loan Amount, Interest Rate and Loan Term (176.67 / 176.65), please press Cal. Payment",
         "FirstPayment"},
        {{{"LoanTerm2", "3"}},
         "Loan Balance 1,120.00 not tally with Loan Amount, Interest Rate and Loan Term (1,150.00), please press Cal. Payment",
         "LoanAmt"},
        {{{"FirstPayment", "100"}}, "Installment not tally with Loan Amount, Interest Rate and Loan Term (93.33 / 93.37), please press Cal. Payment",
         "FirstPayment"},
        {{{"LoanBal", "1000"}}, "Loan Balance 1,000.00 not tally with Loan Amount, Interest Rate and Loan Term (1,120.00), please press Cal. Payment",
         "LoanAmt"},
        // A Flexi Loan: its balance is the amount; an instalment set by hand must neither fall
        // below the interest nor repay more than the loan before the last row.
        {{{"DragLoan", "1"}}, "Loan Balance 1,120.00 not tally with Loan Amount, Interest Rate and Loan Term (1,000.00), please press Cal. Payment",
         "LoanAmt"},
        {{{"DragLoan", "1"}, {"LoanBal", "1000"}, {"FirstPayment", "100"}, {"InstallmentAmt", "100"}, {"InstallmentAmt2", "100"}},
         "Installment not tally with Loan Amount, Interest Rate and Loan Term (88.85), please press Cal. Payment", "FirstPayment"},
        {{{"DragLoan", "1"}, {"LoanBal", "1000"}, {"FirstPayment", "5"}, {"InstallmentAmt", "5"}, {"InstallmentAmt2", "5"}},
         "Installment not tally with Loan Amount, Interest Rate and Loan Term (88.85), please press Cal. Payment", "FirstPayment"},
    };
    for (const Case& c : cases)
        expectRefused(withChanges(NewLoanOf("HQ0001"), c.changes), QString::fromUtf8(c.message), QString::fromLatin1(c.field),
                      describe(c.changes));
}

TEST_F(LoanRecordCheck, RefusalsInChinese)
{
    SetLanguage(true);
    struct Case { Changes changes; const char* message; const char* field; };
    const Case cases[] = {
        {{{"LoanTerm2", "2.5"}}, "宽限期不正确", "LoanTerm2"},
        {{{"LateChargePerDay", "-5"}}, "罚利率不正确", "LateChargePerDay"},
        {{{"LegalFee", "-250"}}, "数额不正确，请检查", "LegalFee"},
        {{{"NextDueDate", "15-06-2100"}}, "第8期的到期日不在01-01-1901至31-12-2100之内，请检查", "LoanTerm"},
        {{{"LoanTerm2", "3"}}, "贷款余额 1,120.00 与贷款数额、利率及期数不符 (1,150.00)，请按计算供款", "LoanAmt"},
        {{{"CustID", "NOBODY"}}, "顾客代号 NOBODY 找不到", "CustID"},
    };
    for (const Case& c : cases)
        expectRefused(withChanges(NewLoanOf("HQ0001"), c.changes), QString::fromUtf8(c.message), QString::fromLatin1(c.field),
                      describe(c.changes));
}

// The save refuses a record the screen did not complete, with the screen's message.
TEST_F(LoanRecordCheck, RequiredValuesAreTheSavesToo)
{
    struct Case { Changes changes; const char* message; const char* field; };
    const Case cases[] = {
        {{{"LateChargePerDay", ""}}, "Late Interest Rate PA required", "LateChargePerDay"},
        {{{"LoanTerm2", ""}}, "Grace Period is require", ""},
        {{{"LoanTerm", "0"}}, "Loan Term required", "LoanTerm"},
        {{{"DragLoan", "-1"}}, "Scheme / Flexi Loan is require", ""},
    };
    for (const Case& c : cases) {
        const Stored before = stored();
        const LoanSaveOutcome o = save(withChanges(NewLoanOf("HQ0001"), c.changes));
        EXPECT_FALSE(o.ok) << describe(c.changes).toStdString();
        EXPECT_EQ(o.refusal.message, c.message) << describe(c.changes).toStdString();
        EXPECT_EQ(o.refusal.field, c.field) << describe(c.changes).toStdString();
        EXPECT_TRUE(stored() == before) << describe(c.changes).toStdString();
    }
}

// Records that tally are saved: as the calculator gives them, a hand-set instalment whose
// last payment takes up the rest, whole instalments, a grace period, a Flexi Loan.
TEST_F(LoanRecordCheck, RecordsThatTallyAreSaved)
{
    const Changes cases[] = {
        {},
        {{"FirstPayment", "100"}, {"InstallmentAmt", "100"}, {"LastPayment", "20"}},
        {{"FirstPayment", "93"}, {"InstallmentAmt", "93"}, {"LastPayment", "97"}},
        {{"LoanTerm2", "2"}, {"LoanBal", "1,140.00"}},
        {{"DragLoan", "1"}, {"LoanAmt", "10000"}, {"FirstPayment", "888.49"}, {"InstallmentAmt", "888.49"},
         {"InstallmentAmt2", "888.49"}, {"LastPayment", "0"}, {"LoanBal", "10000"}},
        {{"DragLoan", "1"}, {"LoanBal", "1000"}, {"FirstPayment", "90"}, {"InstallmentAmt", "90"}, {"InstallmentAmt2", "90"}},
        {{"LateChargePerDay", "18"}, {"IntType", "%"}, {"StampingDate", "31-12-2100"}, {"TrxDate", "01-01-1901"}},
    };
    for (const Changes& c : cases) {
        const LoanFields f = withChanges(NewLoanOf("HQ0001"), c);
        EXPECT_EQ(CheckLoanRecord(f, true).message, "") << describe(c).toStdString();
        const LoanSaveOutcome o = save(f);
        EXPECT_TRUE(o.ok) << describe(c).toStdString() << " " << o.error.toStdString();
    }
}

// Rates and amounts have no ceiling: a rate of 150 %, a loan of five billion and a late
// charge above the loan are saved when the instalments tally.
TEST_F(LoanRecordCheck, RatesAndAmountsAboveAnyCeilingAreSaved)
{
    const Changes cases[] = {
        {{"InsRate", "150"}, {"FirstPayment", "208.33"}, {"InstallmentAmt", "208.33"}, {"LastPayment", "208.37"},
         {"LoanBal", "2,500.00"}},
        {{"LoanAmt", "5,000,000,000"}, {"LoanAmt2", "5,000,000,000"}, {"FirstPayment", "466,666,666.67"},
         {"InstallmentAmt", "466,666,666.67"}, {"LastPayment", "466,666,666.63"}, {"LoanBal", "5,600,000,000.00"}},
        {{"LateChargePerDay", "100000"}},
        {{"LateChargePerDay", "120"}, {"IntType", "%"}},
    };
    for (const Changes& c : cases) {
        const LoanFields f = withChanges(NewLoanOf("HQ0001"), c);
        EXPECT_EQ(CheckLoanRecord(f, true).message, "") << describe(c).toStdString();
        const LoanSaveOutcome o = save(f);
        ASSERT_TRUE(o.ok) << describe(c).toStdString() << " " << o.error.toStdString();
        EXPECT_EQ(QueryValue("SELECT LoanAmt FROM LoanMast WHERE LoanID = ?", {o.loanId}).toDouble(),
                  Money::parse(f.value("LoanAmt"))->toDouble())
            << describe(c).toStdString();
        EXPECT_EQ(QueryValue("SELECT InsRate FROM LoanMast WHERE LoanID = ?", {o.loanId}).toDouble(),
                  f.value("InsRate").toDouble())
            << describe(c).toStdString();
    }
}

// A stored value that the record leaves as stored is not checked again; a changed one is.
TEST_F(LoanRecordCheck, StoredValuesLeftAsTheyAreStillSave)
{
    const LoanSaveOutcome o = save(NewLoanOf("HQ0001"));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    Exec("UPDATE LoanMast SET ProcessFee = -5, LateChargePerDay = 250, IntType = '%', StampingDate = '2150-01-01' WHERE LoanID = ?",
         {o.loanId});
    LoanFields f = withChanges(NewLoanOf("HQ0001"), {{"ProcessFee", "-5.00"}, {"LateChargePerDay", "250"}, {"IntType", "%"},
                                                     {"StampingDate", "01-01-2150"}});
    f["LoanID"] = o.loanId;
    LoanSaveInput in;
    in.fields = f;
    in.mode = LoanMode::Edit;
    EXPECT_TRUE(SaveLoan(in).ok);
    in.fields["ProcessFee"] = "-6";
    const LoanSaveOutcome e = SaveLoan(in);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.refusal.message, "Invalid amount, Please check");
    EXPECT_EQ(Money::fromVariant(QueryValue("SELECT ProcessFee FROM LoanMast WHERE LoanID = ?", {o.loanId})).toSql(),
              Money::fromWhole(-5).toSql());
}

// A user below level 4 books only for the companies open to them: the loan's, the
// customer's and, for a stored loan, the one it is stored under.
TEST_F(LoanRecordCheck, CompanyAccessOfTheUser)
{
    CurrentUserLevel = 2;
    struct Case { const char* list; const char* comp; const char* cust; const char* message; };
    const Case cases[] = {
        {"", "BR", "BR0001", "You Cannot Access Company BR"},
        {"", "HQ", "BR0001", "You Cannot Access Company BR"},
        {"'HQ'", "BR", "HQ0001", "You Cannot Access Company BR"},
        {"'BR'", "BR", "BR0001", ""},
        {"", "HQ", "HQ0001", ""},
    };
    for (const Case& c : cases) {
        UserCompanyList = QString::fromLatin1(c.list);
        const QString what = QString("%1 %2 %3").arg(c.list, c.comp, c.cust);
        const LoanFields f = withChanges(NewLoanOf(QString::fromLatin1(c.cust)), {{"CompCode", c.comp}});
        if (*c.message) {
            expectRefused(f, QString::fromLatin1(c.message), "CompCode", what);
        } else {
            const LoanSaveOutcome o = save(f);
            EXPECT_TRUE(o.ok) << what.toStdString() << " " << o.error.toStdString();
        }
    }
    // A stored loan of BR, moved to HQ by the record, is still refused.
    UserCompanyList.clear();
    LoanFields f = withChanges(NewLoanOf("HQ0001"), {{"CompCode", "HQ"}});
    f["LoanID"] = "BR0001-001";
    LoanSaveInput in;
    in.fields = f;
    in.mode = LoanMode::Edit;
    const LoanSaveOutcome o = SaveLoan(in);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.refusal.message, "You Cannot Access Company BR");
    EXPECT_EQ(value("SELECT CompCode FROM LoanMast WHERE LoanID = 'BR0001-001'"), "BR");
    SetLanguage(true);
    EXPECT_EQ(CheckLoanRecord(withChanges(NewLoanOf("BR0001"), {{"CompCode", "BR"}}), true).message, "您不能进入 BR");
    SetLanguage(false);
}

// ---- the screen ----

namespace {
QLineEdit* edit(NewLoanFrm& f, const char* n) { return f.findChild<QLineEdit*>(QString::fromLatin1(n)); }


void typeAndTab(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    box->home(false);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}
}

class LoanRecordScreen : public LoanTest {
protected:
    void SetUp() override
    {
        LoanTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        HandOverText = "New Loan";
        HandOverCustID = "HQ0001";
    }
    // A new loan of 1,000.00 at 12 per cent over 12 months, typed with Tab.
    static void typeLoan(NewLoanFrm& f)
    {
        typeAndTab(edit(f, "TrxDate"), "01032024");
        typeAndTab(edit(f, "LoanAmt"), "1000");
        typeAndTab(edit(f, "InsRate"), "12");
        typeAndTab(edit(f, "LoanTerm"), "12");
    }
    static void clickSave(NewLoanFrm& f) { QTest::mouseClick(f.findChild<QPushButton*>("SaveCmd"), Qt::LeftButton); }
    static int loans() { return QueryValue("SELECT COUNT(*) FROM LoanMast").toInt(); }
};

// A value that reached a box without its leave check (set while the focus was elsewhere) is
// refused by the save's check before "Confirm to save ?", and nothing is stored.
TEST_F(LoanRecordScreen, SaveRefusesBeforeItAsks)
{
    struct Case { const char* box; const char* text; const char* message; };
    const Case cases[] = {
        {"LoanAmt", "20000",
         "Installment not tally with Loan Amount, Interest Rate and Loan Term (1,866.67 / 1,866.63), please press Cal. Payment"},
        {"LoanTerm2", "2.5", "Invalid Grace Period Value"},
        {"LateChargePerDay", "-5", "Invalid Late Interest Rate PA"},
        {"ProcessFee", "-250", "Invalid amount, Please check"},
    };
    for (const Case& c : cases) {
        ScriptedResponder r;
        NewLoanFrm f;
        ASSERT_TRUE(showActive(f));
        typeLoan(f);
        ASSERT_EQ(f.fieldText("LoanBal"), "1,120.00");
        QWidget* elsewhere = f.findChild<QWidget*>("BankBranch");
        elsewhere->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), elsewhere);
        edit(f, c.box)->setText(QString::fromLatin1(c.text));
        const int before = loans();
        r.clear();
        r.answer(MsgResYes);
        clickSave(f);
        EXPECT_EQ(r.texts(), QStringList{QString::fromUtf8(c.message)}) << c.box;
        EXPECT_EQ(r.lastTitle(), "New Loan") << c.box;
        EXPECT_EQ(loans(), before) << c.box;
    }
}

// Leaving the grace period with Tab recomputes the terms as the term boxes do, so the loan
// saved carries the balance of its schedule.
TEST_F(LoanRecordScreen, GracePeriodLeftWithTabRecomputes)
{
    ScriptedResponder r;
    NewLoanFrm f;
    ASSERT_TRUE(showActive(f));
    typeLoan(f);
    typeAndTab(edit(f, "LoanTerm2"), "3");
    EXPECT_EQ(f.fieldText("LoanBal"), "1,150.00");
    EXPECT_EQ(f.fieldText("FirstPayment"), "93.33");
    EXPECT_EQ(f.fieldText("LastPayment"), "93.37");
    // A grace period that is not whole is refused in its box and computes nothing.
    r.clear();
    typeAndTab(edit(f, "LoanTerm2"), "2.5");
    EXPECT_EQ(r.texts(), QStringList{"Invalid Grace Period Value"});
    EXPECT_EQ(QApplication::focusWidget(), edit(f, "LoanTerm2"));
    EXPECT_EQ(f.fieldText("LoanBal"), "1,150.00");
    typeAndTab(edit(f, "LoanTerm2"), "3");
    // An instalment set by hand leaves the last payment what the instalments still repay:
    // the balance less the grace period's interest (30.00).
    typeAndTab(edit(f, "FirstPayment"), "100");
    EXPECT_EQ(f.fieldText("InstallmentAmt"), "100");
    EXPECT_EQ(f.fieldText("LastPayment"), "20.00");
    EXPECT_EQ(f.fieldText("LoanBal"), "1,150.00");
    // A last payment typed: the balance is the instalments and the grace period's interest.
    typeAndTab(edit(f, "LastPayment"), "25");
    EXPECT_EQ(f.fieldText("LoanBal"), "1155");
    typeAndTab(edit(f, "LastPayment"), "20");
    EXPECT_EQ(f.fieldText("LoanBal"), "1150");

    r.clear();
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    clickSave(f);
    ASSERT_EQ(r.lastText(), "Loan ID HQ0001-002 saved") << r.texts().join("|").toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM SchMast WHERE LoanID = 'HQ0001-002'"), "15");
    EXPECT_EQ(Money::fromVariant(QueryValue("SELECT SUM(PayableAmt) FROM SchMast WHERE LoanID = 'HQ0001-002'")),
              Money::fromVariant(QueryValue("SELECT LoanBal FROM LoanMast WHERE LoanID = 'HQ0001-002'")));
    EXPECT_EQ(Money::fromVariant(QueryValue("SELECT LoanBal FROM LoanMast WHERE LoanID = 'HQ0001-002'")), Money::fromWhole(1150));
}

// Typed dates outside 01-01-1901 .. 31-12-2100 are refused in their boxes with the box's
// message, and a refused loan date sets no first due date.
TEST_F(LoanRecordScreen, TypedDatesOutsideTheRangeAreRefused)
{
    struct Case { const char* box; const char* typed; const char* message; };
    const Case cases[] = {
        {"TrxDate", "31129999", "Invalid date, Please check"},
        {"TrxDate", "01011899", "Invalid date, Please check"},
        {"NextDueDate", "15069999", "Invalid Date format"},
        {"NextCall", "01012101", "Invalid Date format, Please check!"},
    };
    for (const Case& c : cases) {
        ScriptedResponder r;
        NewLoanFrm f;
        ASSERT_TRUE(showActive(f));
        typeLoan(f);
        ASSERT_EQ(f.fieldText("NextDueDate"), "01-04-2024");
        r.clear();
        typeAndTab(edit(f, c.box), QString::fromLatin1(c.typed));
        EXPECT_EQ(r.texts(), QStringList{c.message}) << c.box << " " << c.typed;
        EXPECT_EQ(QApplication::focusWidget(), edit(f, c.box)) << c.box << " " << c.typed;
        if (QString(c.box) != "NextDueDate") EXPECT_EQ(f.fieldText("NextDueDate"), "01-04-2024") << c.box << " " << c.typed;
    }
}

// A level-2 user at HQ types a customer of BR: the screen takes the customer's company, and
// the save refuses it with the company check's message before it asks or stores anything.
TEST_F(LoanRecordScreen, CustomerOfAnotherCompanyIsRefusedBeforeTheSave)
{
    CurrentUserLevel = 2;
    UserCompanyList.clear();
    HandOverCustID.clear();
    ScriptedResponder r;
    NewLoanFrm f;
    ASSERT_TRUE(showActive(f));
    typeAndTab(edit(f, "CustID"), "BR0001");
    ASSERT_EQ(f.fieldText("CompCode"), "BR");
    typeLoan(f);
    const int before = loans();
    r.clear();
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    clickSave(f);
    EXPECT_EQ(r.texts(), QStringList{"You Cannot Access Company BR"});
    EXPECT_EQ(loans(), before);
    EXPECT_EQ(value("SELECT COUNT(*) FROM LoanMast WHERE CustID = 'BR0001'"), "0");
}
