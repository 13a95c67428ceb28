// The payment save command's checks in their order, each refusal through the Save button,
// the defaults it fills, the co-signature of an edit and the AML/CFT cash threshold.
#include "screenfixture.h"
#include "core/language.h"
#include "payments/savecmd/savecheck.h"
#include <functional>

namespace {
// Some refusals carry this window caption as their title and others the mode text; the expected
// titles in the table keep the two apart.
const QString kCaption = QStringLiteral("New Payment - Head Office");

class PaymentSaveChecksTest : public PaymentScreenTest {
protected:
    void TearDown() override
    {
        // The interceptor of the co-signature test captures that test's locals by reference, so it
        // must be gone before another test opens a dialog.
        SetModalInterceptor({});
        PaymentScreenTest::TearDown();
    }
    static void clickSave(PaymentFrm& f)
    {
        // A real mouse click, not a direct call: it takes the focus from the box being edited, so
        // that box's leaving rules run before the save's checks, as they do for a user.
        QPushButton* save = f.findChild<QPushButton*>(QStringLiteral("SaveCmd"));
        ASSERT_TRUE(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A new payment of the personal loan that passes every check.
    static std::unique_ptr<PaymentFrm> filledNew(const char* loan = "HQ0001-001")
    {
        // The parts add up to the amount (100.00 + 0.00 = 100.00) and the date is a Monday, so a
        // test can spoil one box and know which check answers.
        auto f = open(PaymentMode::New, QString::fromLatin1(loan));
        f->setFieldText("PayDate", "10-06-2024");
        f->setFieldText("PayAmt", "100.00");
        f->setFieldText("InstalAmt", "100.00");
        f->setFieldText("PayExtra", "0.00");
        return f;
    }
};
}

// Each case starts from a payment that passes every check and spoils it in one way. It then
// expects the one message with its title, the focus where one is named, and no new row in
// PaymentMast.
TEST_F(PaymentSaveChecksTest, EachRefusalInItsOrder)
{
    struct Case {
        const char* name;
        std::function<void(PaymentFrm&)> setUp;
        const char* message;   // "" = no box at all
        QString title;
        const char* focus;
    } cases[] = {
        {"no loan", [](PaymentFrm& f) { f.setFieldText("LoanID", ""); }, "Loan ID required", kCaption, ""},
        {"no amount", [](PaymentFrm& f) { f.setFieldText("PayAmt", ""); }, "", QString(), ""},
        {"not drawn down", [](PaymentFrm& f) { f.setFieldText("PayOutAmt", "0"); },
         "Loan not fully drawdown cannot make payment", kCaption, ""},
        {"discount without the right", [](PaymentFrm& f) { f.setFieldText("DiscAmt", "5"); },
         "User ADM1 are not allow to save discount payment", PaymentMode::New, ""},
        {"above the HP balance", [](PaymentFrm& f) { f.setFieldText("PayAmt", "1,000.01"); },
         "Payment amount cannot more than loan balance amount", PaymentMode::New, "PayAmt"},
        {"instalment and extra above the amount", [](PaymentFrm& f) { f.setFieldText("PayExtra", "0.01"); },
         "Instalment & Extra not tally with Payment Amount", kCaption, ""},
        {"no date", [](PaymentFrm& f) { f.setFieldText("PayDate", ""); }, "Date is required", PaymentMode::New, ""},
        {"only a discount", [](PaymentFrm& f) {
             // With the discount right granted, the earlier refusal for a discount cannot answer
             // first. Amount and instalment both go to 0 so that the parts still agree and only
             // the missing payment is left to refuse.
             UserAllowDisc = true;
             f.setFieldText("PayAmt", "0");
             f.setFieldText("InstalAmt", "0");
             f.setFieldText("DiscAmt", "5");
         },
         "No payment", PaymentMode::New, ""},
        {"an amount that is no number", [](PaymentFrm& f) { f.setFieldText("PayAmt", "12x"); }, "Invalid Amount, Please check",
         PaymentMode::New, "PayAmt"},
        // Parts set without their boxes' rules: none is negative.
        {"a negative late interest", [](PaymentFrm& f) { f.setFieldText("IntAmt", "-5"); }, "Invalid Amount, Please check",
         PaymentMode::New, "IntAmt"},
        {"a negative instalment part", [](PaymentFrm& f) {
             // -50 + 150 is still 100, equal to the amount, so the tally check has nothing to
             // object to and only the test for negative parts can refuse this.
             f.setFieldText("InstalAmt", "-50");
             f.setFieldText("PayExtra", "150");
         },
         "Invalid Amount, Please check", PaymentMode::New, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The discount-only case switches this global on; without the reset the right would carry
        // over into the cases after it.
        UserAllowDisc = false;
        ScriptedResponder r;
        auto f = filledNew();
        c.setUp(*f);
        // Drops whatever was recorded while the form was opened and filled, so the texts compared
        // below come from the save alone.
        r.clear();
        // Should a check let a spoiled payment through, the confirmation is declined, so nothing
        // is stored and the extra text shows up in the comparison.
        r.answer(MsgResNo);
        clickSave(*f);
        if (!*c.message) {
            EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();
        } else {
            EXPECT_EQ(r.texts(), QStringList{QString::fromLatin1(c.message)});
            EXPECT_EQ(r.lastTitle(), c.title);
        }
        if (*c.focus) EXPECT_TRUE(f->findChild<QWidget*>(QString::fromLatin1(c.focus))->hasFocus());
        // The loan has three payments from the start, so 3 means that the refused save added none.
        EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM PaymentMast WHERE LoanID = 'HQ0001-001'").toInt(), 3);
    }

    // All checks passed: the confirmation is asked; No saves nothing.
    ScriptedResponder r;
    // The unspoiled payment shows that the refusals above come from the changed boxes and not from
    // the starting values.
    auto f = filledNew();
    r.clear();
    r.answer(MsgResNo);
    clickSave(*f);
    EXPECT_EQ(r.texts(), QStringList{"Confirm to save ?"});
    EXPECT_EQ(r.lastTitle(), PaymentMode::New);
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM PaymentMast WHERE LoanID = 'HQ0001-001'").toInt(), 3);
}

TEST_F(PaymentSaveChecksTest, DefaultsStayWhenALaterCheckRefuses)
{
    ScriptedResponder r;
    auto f = filledNew();
    // The date check comes after most defaults are filled, so refusing there shows that the filled
    // values stay in the boxes instead of being undone.
    f->setFieldText("PayDate", "");
    for (const char* n : {"IntAmt", "DiscAmt", "SalesmanComm", "ChargeAmt", "CollectorAmt", "TopUpAmt", "TopAmt", "TopTerm"})
        f->setFieldText(n, "");
    clickSave(*f);
    EXPECT_EQ(r.texts(), QStringList{"Date is required"});
    EXPECT_EQ(text(*f, "Bank"), "CASH");
    EXPECT_EQ(text(*f, "SalesmanID"), "NIL");
    EXPECT_EQ(text(*f, "LampiranStatus"), "PINJAMAN SEMASA");
    EXPECT_EQ(text(*f, "IntAmt"), "0");
    EXPECT_EQ(text(*f, "DiscAmt"), "0");
    // The defaults are not all written alike: the top-up amount gets two decimals, while the
    // interest, discount and term get a bare 0.
    EXPECT_EQ(text(*f, "TopUpAmt"), "0.00");
    EXPECT_EQ(text(*f, "TopTerm"), "0");
    // The collection type is filled only after the date check.
    f->findChild<QComboBox*>("CollectInfoID")->setCurrentIndex(-1);
    f->setFieldText("PayDate", "10-06-2024");
    f->setFieldText("PayAmt", "1,000.00");
    // A payment of 1,000.00 that leaves a balance of 0.00 is what turns the default status from
    // PINJAMAN SEMASA into PINJAMAN SELESAI.
    f->setFieldText("NewLoanBal", "0.00");
    f->setFieldText("LampiranStatus", "");
    r.clear();
    r.answer(MsgResNo);
    clickSave(*f);
    EXPECT_EQ(r.texts(), QStringList{"Confirm to save ?"});
    EXPECT_EQ(text(*f, "CollectInfoID"), "CASH");
    EXPECT_EQ(text(*f, "LampiranStatus"), "PINJAMAN SELESAI");
}

TEST_F(PaymentSaveChecksTest, TermLoanAboveItsBalanceIsTestedAgainstTheSchedule)
{
    // The Flexi loan's two rows leave 800.00 outstanding.
    struct Case { const char* pay; const char* message; } cases[] = {
        {"800.00", "Confirm to save ?"},
        {"800.01", "Total payment cannot more than 800.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pay);
        ScriptedResponder r;
        auto f = filledNew("HQ0001-004");
        // Both amounts lie above this balance of 500.00, yet 800.00 is accepted: for this loan the
        // limit is what the schedule still has outstanding, and one sen more is refused.
        f->setFieldText("OldLoanBal", "500.00");
        f->setFieldText("PayAmt", c.pay);
        f->setFieldText("InstalAmt", c.pay);
        r.clear();
        r.answer(MsgResNo);
        clickSave(*f);
        EXPECT_EQ(r.texts(), QStringList{QString::fromLatin1(c.message)});
    }
}

TEST_F(PaymentSaveChecksTest, AnUnconfirmedSundayStopsTheSave)
{
    Sys.CheckHoliday = true;
    // Runs the same Sunday save twice, changing only the answer to the question the save itself
    // asks.
    for (int answer : {int(MsgResNo), int(MsgResYes)}) {
        SCOPED_TRACE(answer);
        ScriptedResponder r;
        auto f = filledNew();
        f->setFieldText("PayDate", "09-06-2024");
        r.clear();
        // Leaving the date asks first (the click takes the focus from it), then the save asks again.
        r.answer(MsgResYes);
        // The second answer is the one under test. No ends the save after two questions; Yes leads
        // on to the confirmation, which the third answer declines.
        r.answer(answer);
        r.answer(MsgResNo);
        clickSave(*f);
        const QString question = "09-06-2024 is Sunday\rContinue make payment ?";
        QStringList expected{question, question};
        if (answer == MsgResYes) expected << "Confirm to save ?";
        EXPECT_EQ(r.texts(), expected);
    }
}

TEST_F(PaymentSaveChecksTest, EditNeedsOneCoSignature)
{
    UserAllowEdit = false;
    bool approve = false;
    int signIns = 0;
    // Stands in for the supervisor at the sign-in dialog: it counts each appearance and sets the
    // approval that the save reads afterwards. Returning nullopt for other dialogs keeps them out
    // of the count.
    SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        if (d.metaObject()->className() != QByteArray("frmUserSignIn")) return std::nullopt;
        ++signIns;
        SupervisorApproved = approve;
        return 0;
    });
    ScriptedResponder r;
    auto f = open(PaymentMode::Edit, {}, "HQ0001-001-001");
    // Brings the stored payment to values the other checks accept, so the results below depend on
    // the signature alone.
    f->setFieldText("PayDate", "03-04-2024");
    f->setFieldText("OldLoanBal", "1,000.00");
    f->setFieldText("InstalAmt", "350.00");
    f->setFieldText("PayExtra", "0.00");
    r.clear();
    clickSave(*f);
    EXPECT_EQ(r.texts(), QStringList{"User ADM1 Level not allow to edit or delete payment record"});
    EXPECT_EQ(r.lastTitle(), PaymentMode::Edit);
    // A failed sign-in must not leave the form authorised, or the next save would pass without a
    // supervisor.
    EXPECT_FALSE(f->PaymentEditAuthorised);

    approve = true;
    r.clear();
    r.answer(MsgResNo);
    clickSave(*f);
    EXPECT_EQ(r.texts(), QStringList{"confirm to Save Payment ID HQ0001-001-001 ?"});
    // The authorisation is kept on the form as soon as the supervisor approves, even though the
    // confirmation was then answered No.
    EXPECT_TRUE(f->PaymentEditAuthorised);
    // A second save of the same payment asks for no second signature.
    approve = false;
    r.clear();
    r.answer(MsgResNo);
    clickSave(*f);
    // One refused and one approved sign-in make two. A third would have been refused, since
    // approve is false again, and the save would not have reached its confirmation.
    EXPECT_EQ(signIns, 2);
    EXPECT_EQ(r.texts(), QStringList{"confirm to Save Payment ID HQ0001-001-001 ?"});
}

TEST_F(PaymentSaveChecksTest, CashThresholdOfTheCompany)
{
    Exec("UPDATE CompMast SET AMLA = '1', AMLAPayment = 50000 WHERE CompCode = 'HQ'");
    // Raises the balance well above the threshold; otherwise a payment of 50,000.01 would be
    // stopped for exceeding the loan balance before the cash check could be seen.
    Exec("UPDATE LoanMast SET LoanBal = 100000 WHERE LoanID = 'HQ0001-001'");
    Sys.AMLA = true;
    // The second case carries a discount, which would be refused without this right.
    UserAllowDisc = true;
    const QString over = "AML/CFT Alert!\nPayment Amount RM50,000.01 more than BNM Cash Threshold Amount RM50,000.00\n";
    // The limit itself raises nothing and 50,000.01 does. In the second case 49,000.00 + 2,000.00
    // - 1,500.00 is 49,500.00, under the limit, though amount and interest alone would be
    // 51,000.00. Over the limit, an entered source of funds such as SALARY lets the save go on
    // without an alert.
    struct Case { bool warningOnly; const char* pay; const char* intAmt; const char* disc; const char* code; QStringList texts; bool amlaTab; } cases[] = {
        {false, "50,000.00", "0", "0", "", {"Confirm to save ?"}, false},
        {false, "49,000.00", "2,000.00", "1,500.00", "", {"Confirm to save ?"}, false},
        {false, "50,000.01", "0", "0", "", {over + "Please fill in the Source of Fund Explaination"}, true},
        {false, "50,000.01", "0", "0", "SALARY", {"Confirm to save ?"}, false},
        {true, "50,000.01", "0", "0", "", {over + "Please fill CDD Form Manually", "Confirm to save ?"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pay) + (c.warningOnly ? " warning only" : ""));
        // This company setting decides what the alert does: with 1 it only warns and the
        // confirmation follows, with 0 it stops the save until the source of funds is filled in.
        Exec("UPDATE CompMast SET AMLAWarning = ? WHERE CompCode = 'HQ'", {c.warningOnly ? "1" : "0"});
        ScriptedResponder r;
        auto f = filledNew();
        // The save can only send the user to the AML/CFT tab if that tab is shown, so the case is
        // abandoned here if it is hidden.
        ASSERT_TRUE(f->findChild<QTabWidget*>("SSTab1")->isTabVisible(3));
        f->setFieldText("PayAmt", c.pay);
        f->setFieldText("InstalAmt", c.pay);
        f->setFieldText("IntAmt", c.intAmt);
        f->setFieldText("DiscAmt", c.disc);
        f->findChild<QComboBox*>("AMLACode")->setEditText(QString::fromLatin1(c.code));
        r.clear();
        // Answers are used in the order given; the warning-only case needs both, Ok for the alert
        // and No for the confirmation.
        r.answer(MsgResOk);
        r.answer(MsgResNo);
        clickSave(*f);
        EXPECT_EQ(r.texts(), c.texts);
        if (c.texts.size() > 1 || c.amlaTab) EXPECT_EQ(r.prompts().first().title, "AML/CFT Alert");
        auto* tabs = f->findChild<QTabWidget*>("SSTab1");
        // Compared in both directions: the blocking alert must bring up tab 3, and the other cases
        // must leave it unselected.
        EXPECT_EQ(tabs->currentIndex() == 3, c.amlaTab);
        if (c.amlaTab) EXPECT_TRUE(f->findChild<QComboBox*>("AMLACode")->hasFocus());
    }
    // A total equal to the limit raises nothing.
    EXPECT_TRUE(PaymentAmlaAlertText(Money::fromWhole(50000), Money::fromWhole(50000), false).isEmpty());
}

TEST(PaymentSaveLog, LineText)
{
    // The flag picks the closing word, Saved or Deleted; the leading text is passed through as
    // given and is not derived from the flag.
    EXPECT_EQ(PaymentSaveLogText("New Payment", "HQ0001-001-004", false), "New Payment - Collection ID HQ0001-001-004 Saved");
    EXPECT_EQ(PaymentSaveLogText("Delete Payment", "HQ0001-001-001", true), "Delete Payment - Collection ID HQ0001-001-001 Deleted");
}

TEST(PaymentSaveChinese, RefusalsInChinese)
{
    // The language is a global setting, so it is switched back at the end of this test; left on,
    // later tests that expect English messages would fail.
    SetLanguage(true);
    struct Case { const char* box; const char* value; const char* message; } cases[] = {
        {"DiscAmt", "5", "ADM1 用户不可储存折扣还账"},
        {"PayAmt", "2000", "付款数额不能多过应付款，请检查"},
        {"PayExtra", "1", "供期，付额外和付款不符合，请检查"},
        {"PayDate", "", "需要日期"},
    };
    // Calls the check directly, without a form. Each round builds a fresh valid input and replaces
    // one box: 2000 exceeds the balance of 1000, and an extra of 1 makes the parts 101 against an
    // amount of 100.
    for (const auto& c : cases) {
        PaymentSaveCheckInput in;
        in.mode = PaymentMode::New;
        in.userId = "ADM1";
        in.boxes = {{"LoanID", "L1"}, {"PayAmt", "100"}, {"PayOutAmt", "1000"}, {"OldLoanBal", "1000"},
                    {"InstalAmt", "100"}, {"PayExtra", "0"}, {"PayDate", "10-06-2024"}};
        in.boxes[QString::fromLatin1(c.box)] = QString::fromLatin1(c.value);
        const PaymentSaveCheckResult r = CheckPaymentSave(in, {});
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.box;
    }
    PaymentSaveCheckInput none;
    none.mode = PaymentMode::New;
    // Without the discount right the refusal for the discount would come first and hide the
    // message for a missing payment amount.
    none.userAllowDisc = true;
    none.boxes = {{"LoanID", "L1"}, {"PayAmt", "0"}, {"PayOutAmt", "1000"}, {"DiscAmt", "5"}, {"PayDate", "10-06-2024"}};
    EXPECT_EQ(CheckPaymentSave(none, {}).message, QString::fromUtf8("没有付款数额"));
    SetLanguage(false);
}
