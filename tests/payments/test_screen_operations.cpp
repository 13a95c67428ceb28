// The payment screen's operations that no control invokes, the hidden boxes' figures, and
// pictures of every mode in both languages.
#include "screenfixture.h"
#include "core/language.h"
#include <QDir>
#include <QTabWidget>

namespace {
// Dereferences the parse result without a check, so pass it only text that Money::parse accepts;
// "1.00" is such a text.
Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }
}

// Checks the lookup first and then the screen built on it. The lookup walks payment ids in order
// across loans and companies: forward from HQ0001-001-001 gives HQ0001-001-002, and back gives
// BR0001-001-001. Past the last id, or from an empty id, it returns no value, which value_or turns
// into "none" so that a failure prints readable text.
TEST_F(PaymentScreenTest, StepPaymentRecordMovesByPaymentId)
{
    EXPECT_EQ(StepPaymentRecord("HQ0001-001-001", true).value_or("none"), "HQ0001-001-002");
    EXPECT_EQ(StepPaymentRecord("HQ0001-001-001", false).value_or("none"), "BR0001-001-001");
    EXPECT_EQ(StepPaymentRecord("HQ0001-001-003", true).value_or("none"), "none");
    EXPECT_EQ(StepPaymentRecord("", false).value_or("none"), "none");

    ScriptedResponder r;
    auto f = open(PaymentMode::Edit, {}, "HQ0001-001-001");
    f->StepPaymentRecord("Next");
    EXPECT_EQ(text(*f, "PayID"), "HQ0001-001-002");
    // The screen does move to HQ0001-001-002, and because that record is VOID the edit is refused
    // with one message. The new id stays in the box after the refusal.
    EXPECT_EQ(r.texts(), QStringList{"No Edit for VOID record"});
}

TEST(PaymentOperations, InstalmentSplit)
{
    struct Case { const char* instal; const char* extra; const char* pay; const char* i; const char* e; bool tooMuch; } cases[] = {
        {"", "", "100", "0.00", "0.00", false},
        {"60", "40", "100", "60", "40", false},
        {"60", "40.01", "100", "60", "40.01", true},
    };
    // The limit is inclusive: 60 + 40 equals the payment of 100 and passes, while 60 + 40.01 =
    // 100.01 sets tooMuch. Empty parts come back as "0.00", but typed parts are returned as typed,
    // "60" and not "60.00".
    for (const auto& c : cases) {
        const PaymentInstalmentSplit s = CheckInstalmentSplit(c.instal, c.extra, c.pay);
        EXPECT_EQ(s.instalAmt, QString::fromLatin1(c.i));
        EXPECT_EQ(s.payExtra, QString::fromLatin1(c.e));
        EXPECT_EQ(s.tooMuch, c.tooMuch) << c.instal << "+" << c.extra;
    }
}

TEST(PaymentOperations, HiddenInstalmentAndExtraBoxes)
{
    struct Case { const char* text; const char* pay; bool locked; bool instal; const char* own; const char* other; const char* msg; } cases[] = {
        {"", "100", true, true, "0.00", "", ""},
        {"30", "100", false, true, "30.00", "70.00", ""},
        {"130", "100", false, true, "130.00", "", "Installment cannot more than Payment Amount"},
        {"130", "100", false, false, "130.00", "", "Extra cannot more than Payment Amount"},
        {"x", "100", false, false, "x", "", "Invalid Amount"},
    };
    // A valid part fills the opposite box with what is left: 30 of 100 gives 70.00. A part above
    // the payment is still formatted as own but gives no other amount, and the instal flag picks
    // which of the two messages names it. Text that is no number stays as typed.
    for (const auto& c : cases) {
        const PaymentPartResult r = CheckPaymentPart(c.text, c.pay, c.locked, c.instal);
        EXPECT_EQ(r.own, QString::fromLatin1(c.own)) << c.text;
        // An absent other and an empty one both compare as "" here, so this table does not tell
        // them apart.
        EXPECT_EQ(r.other.value_or(QString()), QString::fromLatin1(c.other)) << c.text;
        EXPECT_EQ(r.message, QString::fromLatin1(c.msg)) << c.text;
    }
}

TEST_F(PaymentScreenTest, DepositRefundAgainstTheLoansDeposit)
{
    // Deposit 100.00; the three stored payments of the loan refunded 5.00 each.
    struct Case { const char* payId; const char* charge; bool ok; const char* msg; } cases[] = {
        {"", "85", true, ""},
        {"", "85.01", false, "Refund Deposit cannot more than 85.00 Deposit Amount, Please check"},
        {"HQ0001-001-001", "90", true, ""},
    };
    for (const auto& c : cases) {
        // With no payment id the three stored refunds count, leaving 100.00 - 15.00 = 85.00 and
        // making 85.01 one cent too much. Naming HQ0001-001-001 leaves its own 5.00 out of the
        // sum, so 90 is accepted while that payment is edited.
        const PaymentCheckResult r = CheckDepositRefund("HQ0001-001", c.payId, c.charge);
        EXPECT_EQ(r.ok, c.ok) << c.charge;
        EXPECT_EQ(r.message, QString::fromLatin1(c.msg));
    }
    // A deposit of 15 equals the 3 x 5.00 already refunded, so nothing is left. Even a refund of 1
    // is then refused, with a different message from the one for going over a remaining amount.
    Exec("UPDATE LoanMast SET DepositAmt2 = 15 WHERE LoanID = 'HQ0001-001'");
    EXPECT_EQ(CheckDepositRefund("HQ0001-001", "", "1").message, "This loan has no deposit or fully refunded");
    SetLanguage(true);
    EXPECT_EQ(CheckDepositRefund("HQ0001-001", "", "1").message, QString::fromUtf8("此贷款没有抵押金或已退还了，请检查"));
}

TEST(PaymentOperations, LateChargeMemo)
{
    // 10 days x 250.00 x 1.5 / 100 / 365 = 0.1027...
    EXPECT_EQ(CalcLateChargeMemo(QDate(2024, 5, 1), QDate(2024, 5, 11), "250.00", 1.5), "0.10");
    // The two dates are exactly 365 days apart, as the span starts after 29 February, so the
    // charge is the full 10% of 1,000.00. The thousands comma in the amount is accepted.
    EXPECT_EQ(CalcLateChargeMemo(QDate(2024, 5, 1), QDate(2025, 5, 1), "1,000.00", 10), "100.00");
    EXPECT_EQ(CalcLateChargeMemo(QDate(2024, 5, 1), QDate(2024, 5, 1), "250.00", 1.5), "0.00");
    // A default QDate is invalid; the result is "0.00", the same as for zero days, and not an
    // error.
    EXPECT_EQ(CalcLateChargeMemo(QDate(), QDate(2024, 5, 1), "250.00", 1.5), "0.00");
}

TEST(PaymentOperations, OverdueCharges)
{
    // The blocks below copy this base and change a few inputs, so a new value here shifts the
    // expected figures in several of them. Amounts and dates are passed as text, the dates as
    // dd-mm-yyyy.
    PaymentOverdueInputs base;
    base.payableAmt = "350.00";
    base.lastDueDate = "01-05-2024";
    base.payDate = "15-07-2024";
    base.loanType = "MONTH";
    base.intType = "$";
    base.oldLoanBal = "1,000.00";
    base.newLoanBal = "800.00";
    base.insRate = "2";
    base.outDragAmt = "0";
    base.lateChargePerDay = 1.5;
    base.offerDays = 5;
    base.dragLoan = 1;
    {
        // 75 days late less 5 days' grace at 1.50 a day; 3 monthly periods at 2% of 1,000.00.
        const PaymentOverdueResult r = CalcOverdueCharges(base, true, true);
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.intChargeAmt.value_or(""), "105.00");
        EXPECT_EQ(r.dragInt.value_or(""), "60.00");
        EXPECT_EQ(r.nextDueDate.value_or(""), "01-08-2024");
        EXPECT_FALSE(r.askOutstandingInterest);
    }
    {
        PaymentOverdueInputs in = base;
        in.intType = "%";
        in.dragIntType = "Interest Pay First";
        in.loanType = "14DAYS";
        in.outDragAmt = "10.00";
        // 75 / 14 = 5.36 -> 5 + 1 periods; 70 days x 1.5% of 1,000.00.
        const PaymentOverdueResult r = CalcOverdueCharges(in, true, true);
        // With intType "%" the 1.5 that was money per day becomes a percentage per day: 70 x 15.00
        // = 1,050.00.
        EXPECT_EQ(r.intChargeAmt.value_or(""), "1,050.00");
        // Six periods at 2% of the new balance of 800.00 give 96.00; the first block took its 2%
        // from the old balance of 1,000.00.
        EXPECT_EQ(r.dragInt.value_or(""), "96.00");
        // Six periods of 14 days are 84 days, counted from the last due date of 01-05-2024.
        EXPECT_EQ(r.nextDueDate.value_or(""), "24-07-2024");
        EXPECT_TRUE(r.askOutstandingInterest);
    }
    {
        PaymentOverdueInputs in = base;
        in.dragLoan = 0;
        const PaymentOverdueResult r = CalcOverdueCharges(in, false, true);
        // An amount that was not worked out is absent, whereas dragInt is present as "0.00". A
        // caller has to tell the two apart before it writes a box.
        EXPECT_FALSE(r.intChargeAmt);
        EXPECT_EQ(r.dragInt.value_or(""), "0.00");
    }
    {
        PaymentOverdueInputs in = base;
        in.collectInfoId = "TOPUP";
        // A TOPUP collection, or below it an empty payment date, stops the calculation altogether;
        // ran is how the caller learns of it.
        EXPECT_FALSE(CalcOverdueCharges(in, true, true).ran);
        in = base;
        in.payDate.clear();
        EXPECT_FALSE(CalcOverdueCharges(in, true, true).ran);
    }
}

TEST(PaymentOperations, WithdrawalBalances)
{
    PaymentFieldTexts b{{"CollectorAmt", "0"}, {"PayAmt", "300"}, {"DiscAmt", "10"}, {"ChargeAmt", "5"}, {"IntAmt", "20"},
                        {"RepaymentAmt", ""}, {"WithdrawAmt", "500"}, {"BankOpenBal", "2,000.00"}};
    const PaymentWithdrawal w = CalcWithdrawalBalances(b);
    // 300 - 10 discount + 5 charge + 20 interest = 315.00. The return is then 500 - 315 = 185.00,
    // and the closing balance 2,000.00 - 500 = 1,500.00.
    EXPECT_EQ(w.repaymentAmt.value_or(""), "315.00");
    EXPECT_EQ(w.bankCloseBal.value_or(""), "1,500.00");
    EXPECT_EQ(w.bankinReturn.value_or(""), "185.00");
    // An empty interest box is not read as zero: no repayment amount comes back at all.
    b["IntAmt"].clear();
    EXPECT_FALSE(CalcWithdrawalBalances(b).repaymentAmt);
}

TEST_F(PaymentScreenTest, RemainingPaymentsOfTheHiddenMultipleBox)
{
    EXPECT_EQ(RemainingPaymentCount("HQ0001-001", 2), 1);
    EXPECT_EQ(PaymentCountExceededText(1), "Cannot exceed 1 payment");
    EXPECT_EQ(m("1.00"), Money::fromWhole(1));
}

// Pictures of every mode in English and Chinese, saved when KESTREL_SCREENSHOT_DIR names a folder.
TEST_F(PaymentScreenTest, PicturesOfEveryMode)
{
    const QString dir = qEnvironmentVariable("KESTREL_SCREENSHOT_DIR");
    ScriptedResponder r;
    Sys.AMLA = true;
    // The fourth tab, index 3, follows the AMLA column of the loan's company, so the row is set
    // before a screen is opened.
    Exec("UPDATE CompMast SET AMLA = '1' WHERE CompCode = 'HQ'");
    struct Case { const char* mode; const char* loan; const char* pay; } cases[] = {
        {"New Payment", "HQ0001-001", ""}, {"Edit Payment", "", "HQ0001-001-001"}, {"Delete Payment", "", "HQ0001-001-001"}};
    for (bool chinese : {false, true}) {
        SetLanguage(chinese);
        for (const auto& c : cases) {
            auto f = open(QString::fromLatin1(c.mode), QString::fromLatin1(c.loan), QString::fromLatin1(c.pay));
            // c.mode is a const char*, so it is wrapped in std::string to compare the text and not
            // the pointers.
            if (std::string(c.mode) == "New Payment") {
                typeAndLeave(*f, "PayDate", "10062024");
                typeAndLeave(*f, "TotPay", "300");
            }
            EXPECT_EQ(ctl<QTabWidget>(*f, "SSTab1")->isTabVisible(3), true);
            if (chinese) {
                // Some captions stay in English on the Chinese screen: this heading and Label20
                // below are expected untranslated, beside translated neighbours.
                EXPECT_EQ(ctl<QTableWidget>(*f, "PaymentRecordDG")->horizontalHeaderItem(1)->text(), "OR No");
                EXPECT_EQ(ctl<QTableWidget>(*f, "PaymentRecordDG")->horizontalHeaderItem(0)->text(), QString::fromUtf8("还账代号"));
                EXPECT_EQ(f->findChild<QLabel*>("Label17")->text(), QString::fromUtf8("总付款"));
                EXPECT_EQ(f->findChild<QLabel*>("Label20")->text(), "Payment Code");
            }
            // Without a folder the checks above still run in each mode and language; just the
            // saving is skipped.
            if (dir.isEmpty()) continue;
            for (int t = 0; t < ctl<QTabWidget>(*f, "SSTab1")->count(); ++t) {
                ctl<QTabWidget>(*f, "SSTab1")->setCurrentIndex(t);
                // The first word of the mode names the picture, so New Payment in English on the
                // first tab becomes payment_new_en_tab0.png. The two-argument arg fills %1 and %2,
                // leaving %3 for the tab number.
                f->grab().save(QDir(dir).filePath(QStringLiteral("payment_%1_%2_tab%3.png")
                                                      .arg(QString::fromLatin1(c.mode).section(' ', 0, 0).toLower(),
                                                           chinese ? "zh" : "en")
                                                      .arg(t)));
            }
        }
    }
    Sys.AMLA = false;
}

TEST(PaymentSaveWords, NameThePaymentByItsId)
{
    struct Case { const char* mode; const char* confirm; const char* done; const char* confirmZh; const char* doneZh; } cases[] = {
        {"New Payment", "Confirm to save ?", "Payment ID L1-001 Saved", "确定储存？", "还账代号 L1-001 已储存"},
        {"Edit Payment", "confirm to Save Payment ID L1-001 ?", "Payment ID L1-001 Saved", "确定更改还账代号 L1-001 ?",
         "还账代号 L1-001 已更改"},
        {"Delete Payment", "Confirm to delete Payment ID L1-001 ?", "Payment ID L1-001 Deleted", "确定刪除还账代号 L1-001 ？",
         "还账代号 L1-001 已刪除"},
    };
    // Both languages are checked for each mode by switching the global language within the loop.
    // In English, New and Edit share the same done text; in Chinese they differ. The confirm
    // question of a new payment names no id.
    for (const auto& c : cases) {
        SetLanguage(false);
        EXPECT_EQ(PaymentConfirmText(c.mode, "L1-001"), QString::fromUtf8(c.confirm));
        EXPECT_EQ(PaymentDoneText(c.mode, "L1-001"), QString::fromUtf8(c.done));
        SetLanguage(true);
        EXPECT_EQ(PaymentConfirmText(c.mode, "L1-001"), QString::fromUtf8(c.confirmZh));
        EXPECT_EQ(PaymentDoneText(c.mode, "L1-001"), QString::fromUtf8(c.doneZh));
    }
    // The language is global, so English is put back for tests that run later in the same process.
    SetLanguage(false);
}
