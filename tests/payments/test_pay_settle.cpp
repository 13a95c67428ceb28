// A settlement quoted on the settlement screen and taken on the payment screen it opens,
// both driven with keys and clicks.
#include "settle_fixture.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "payments/ui/PaymentFrm.h"
#include "servicing/charges/ui/Settlementfrm.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {
class PaySettle : public SettleScreenTest {
protected:
    // A loan of the scheme, drawn down, with two instalments paid.
    QString settleable(int scheme)
    {
        LoanTerms t;
        t.scheme = scheme;
        t.payOut = t.amount;
        t.group = "PINJAMAN SEMASA";
        const QString loan = bookLoan("HQ0001", t);
        EXPECT_TRUE(SavePaymentRecord(payment("01-04-2024", "93.33", loan)).ok);
        EXPECT_TRUE(SavePaymentRecord(payment("01-05-2024", "93.33", loan)).ok);
        return loan;
    }
};
}

// The clerk's ways through the payment screen the settlement opens: saving what was handed
// over, leaving the amount box, or keying the total payment again. Every one settles the
// loan: balance 0.00 and no unpaid schedule row.
TEST_F(PaySettle, ASettlementTakenOnThePaymentScreenSettlesTheLoan)
{
    struct Case {
        const char* name;
        int scheme;
        const char* leave;   // the box the clerk leaves before saving, none when empty
    } cases[] = {
        {"Flexi, saved as handed over", 1, ""},
        {"Flexi, amount box left", 1, "PayAmt"},
        {"Flexi, total payment keyed again", 1, "TotPay"},
        {"Personal, amount box left", 0, "PayAmt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString loan = settleable(c.scheme);
        ScriptedResponder r;
        r.answer(MsgResYes);
        onPayment_ = [&](PaymentFrm& f) {
            const QString leave = QString::fromLatin1(c.leave);
            if (!leave.isEmpty()) {
                auto* box = f.findChild<QLineEdit*>(leave);
                if (leave == QLatin1String("TotPay")) box->setText(f.fieldText("PayAmt"));
                box->setFocus(Qt::MouseFocusReason);
                QApplication::processEvents();
            }
            QTest::mouseClick(f.findChild<QPushButton*>("SaveCmd"), Qt::LeftButton);
            QApplication::processEvents();
        };
        quoteAndSettle(loan, "01-06-2024");
        EXPECT_TRUE(r.texts().filter(QRegularExpression("^Payment ID .* Saved$")).size() == 1) << r.texts().join("|").toStdString();
        EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {loan}), Money());
        EXPECT_EQ(count("SchMast", "LoanID = ? AND PayableAmt > Payment", {loan}), 0);
        EXPECT_EQ(value("SELECT LoanGroupID FROM LoanMast WHERE LoanID = ?", {loan}), "PINJAMAN SELESAI");
    }
}

// A settlement amount lowered on the payment screen would leave the loan owing: the save is
// refused with what is left, and nothing is stored.
TEST_F(PaySettle, ASettlementThatLeavesTheLoanOwingIsRefused)
{
    const QString loan = settleable(1);
    const QStringList before = loanState(loan);
    const int payments = count("PaymentMast");
    ScriptedResponder r;
    r.answer(MsgResYes);
    onPayment_ = [&](PaymentFrm& f) {
        auto* pay = f.findChild<QLineEdit*>("PayAmt");
        pay->setFocus(Qt::MouseFocusReason);
        pay->selectAll();
        QTest::keyClicks(pay, "800.00");
        QTest::mouseClick(f.findChild<QPushButton*>("SaveCmd"), Qt::LeftButton);
        QApplication::processEvents();
    };
    quoteAndSettle(loan, "01-06-2024");
    const QStringList refused = r.texts().filter("not settled");
    ASSERT_EQ(refused.size(), 1) << r.texts().join("|").toStdString();
    EXPECT_TRUE(refused[0].startsWith("An error occurs during saving payment\n0 - Loan " + loan + " not settled: balance "))
        << refused[0].toStdString();
    EXPECT_EQ(count("PaymentMast"), payments);
    EXPECT_EQ(loanState(loan), before);
}

// A quote made for one loan is not taken for another: loading the other loan clears it, and
// Settle then has no amount to hand over.
TEST_F(PaySettle, AQuoteOfAnotherLoanIsNotSettledOnTheLoanLoaded)
{
    const QString quoted = settleable(1), loaded = settleable(0);
    ScriptedResponder r;
    r.answer(MsgResYes);
    bool opened = false;
    onPayment_ = [&](PaymentFrm&) { opened = true; };
    HandOverLoanID = quoted;
    Settlementfrm s;
    HandOverLoanID.clear();
    s.show();
    QApplication::setActiveWindow(&s);
    typeAndTab(s.SettledDate, "01-06-2024");
    ASSERT_FALSE(s.SettledAmt->text().isEmpty());
    typeAndTab(s.LoanID, loaded);
    EXPECT_EQ(s.LoanBal->text(), money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {loaded}).toDisplay());
    for (QLineEdit* e : {s.NPayment, s.OPayment, s.EPayment, s.SettledAmt, s.NPayment2, s.SettledAmt2, s.SettledAmt3})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_EQ(s.SettledDate->text(), "01-06-2024");
    QTest::mouseClick(s.Command4, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), "Settlement Amount is required");
    EXPECT_FALSE(opened);
    // The date left again quotes the loaded loan, and that quote is settled.
    typeAndTab(s.SettledDate, "01-06-2024");
    EXPECT_EQ(s.NPayment->text(), s.LoanBal->text());
    QTest::mouseClick(s.Command4, Qt::LeftButton);
    EXPECT_TRUE(opened);
}
