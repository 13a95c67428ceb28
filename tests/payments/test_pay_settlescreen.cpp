// What the payment screen says of a settlement taken over from the settlement screen: the
// cash the borrower hands over, the balance the settlement leaves, the loan group it is
// stored with and its receipt; and the total of an ordinary payment with a discount. Both
// screens driven with keys and clicks.
#include "settle_fixture.h"
#include "support/pdftext.h"
#include "core/ui/modal.h"
#include "payments/ui/PaymentFrm.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "servicing/charges/ui/Settlementfrm.h"
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString templateFolder()
{
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../data/reports");
}

class PaySettleScreen : public SettleScreenTest {
protected:
    static QLineEdit* box(PaymentFrm& f, const char* name) { return f.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    static void click(PaymentFrm& f, const char* name)
    {
        QTest::mouseClick(f.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
        QApplication::processEvents();
    }
    // A loan of the scheme, drawn down, in the current loan group.
    static QString settleable(int scheme, const char* amount = "8000")
    {
        LoanTerms t;
        t.scheme = scheme;
        t.amount = QString::fromLatin1(amount);
        t.payOut = t.amount;
        t.group = "PINJAMAN SEMASA";
        return bookLoan("HQ0001", t);
    }
    // An amount box as "#,##0.00" ("none" when it holds no number), to compare with a figure.
    static std::string shown(PaymentFrm& f, const char* name) { return amount(f.fieldText(QString::fromLatin1(name))); }
    static std::string amount(const QString& text)
    {
        const auto a = Money::parse(text);
        return a ? a->toDisplay().toStdString() : std::string("none");
    }
    static std::string amount(Money a) { return a.toDisplay().toStdString(); }
};
}

// The payment screen the settlement opens shows, before anything is typed, what the
// borrower hands over (the quote's Total Settlement, which is PayAmt + IntAmt - DiscAmt for
// a Personal Loan's rebate) and a new balance of nothing.
TEST_F(PaySettleScreen, TheHandOverShowsTheCashAndNothingLeft)
{
    struct Case {
        const char* name;
        int scheme;
        const char* date;
        const char* charges;   // TotCollectorAmt of the loan: Other Payment of the quote
    } cases[] = {
        {"Personal, rebate of the later interest", 0, "01-06-2024", "0"},
        {"Personal, with other charges", 0, "01-06-2024", "30"},
        {"Personal, settled on its first due date", 0, "01-04-2024", "0"},
        {"Flexi", 1, "01-06-2024", "0"},
        {"Flexi, with other charges", 1, "01-06-2024", "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString loan = settleable(c.scheme);
        Exec("UPDATE LoanMast SET TotCollectorAmt = ? WHERE LoanID = ?", {QString::fromLatin1(c.charges), loan});
        ScriptedResponder r;
        r.answer(MsgResYes);
        QString totPay, newBal, payAmt, intAmt, discAmt;
        onPayment_ = [&](PaymentFrm& f) {
            totPay = f.fieldText("TotPay");
            newBal = f.fieldText("NewLoanBal");
            payAmt = f.fieldText("PayAmt");
            intAmt = f.fieldText("IntAmt");
            discAmt = f.fieldText("DiscAmt");
        };
        const QString total = quoteAndSettle(loan, QString::fromLatin1(c.date));
        const Money cash = *Money::parse(payAmt) + *Money::parse(intAmt) - *Money::parse(discAmt);
        EXPECT_EQ(amount(totPay), amount(total));
        EXPECT_EQ(amount(totPay), amount(cash));
        EXPECT_EQ(amount(newBal), "0.00");
    }
}

// Saved as handed over, or with "Total Payment" left as it stands: the loan is settled, the
// payment is stored in the settled loan group, the screen still shows the cash after the
// save and the receipt of the settlement prints from it at once.
TEST_F(PaySettleScreen, TheSettlementIsStoredSettledAndItsReceiptPrintsAfterTheSave)
{
    struct Case {
        const char* name;
        int scheme;
        const char* date;
        bool leaveTotal;   // the clerk tabs through Total Payment before saving
    } cases[] = {
        {"Personal, saved as handed over", 0, "01-06-2024", false},
        {"Personal, total payment left", 0, "01-06-2024", true},
        {"Flexi, saved as handed over", 1, "01-06-2024", false},
        {"Flexi, total payment left", 1, "01-06-2024", true},
        {"Flexi, dated ahead of the server date", 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString loan = settleable(c.scheme);
        QString date = QString::fromLatin1(c.date);
        if (date.isEmpty()) {
            // A loan booked last month: its next due date, and so any settlement date, is ahead.
            const QDate today = ServerToday();
            LoanTerms t;
            t.scheme = c.scheme;
            t.amount = "8000";
            t.payOut = t.amount;
            t.group = "PINJAMAN SEMASA";
            t.firstDue = today.addDays(30);
            loan = bookLoan("HQ0001", t);
            date = t.firstDue.toString("dd-MM-yyyy");
        }
        QTemporaryDir dir;
        ScriptedResponder r;
        r.answer(MsgResYes);
        r.answer(MsgResYes);
        QString before, after, payId;
        bool printed = false, open = false;
        onPayment_ = [&](PaymentFrm& f) {
            f.CR2()->setTemplateFolder(templateFolder());
            f.CR2()->setDestination(ReportDestination::File);
            f.CR2()->setPrintFileName(dir.filePath("receipt.pdf"));
            before = f.fieldText("TotPay");
            if (c.leaveTotal) {
                box(f, "TotPay")->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                QTest::keyClick(box(f, "TotPay"), Qt::Key_Tab);
                QApplication::processEvents();
            }
            click(f, "SaveCmd");
            after = f.fieldText("TotPay");
            payId = f.fieldText("PayID");
            open = f.isVisible();
            click(f, "CmdPrint");
            printed = QFileInfo::exists(dir.filePath("receipt.pdf"));
        };
        quoteAndSettle(loan, date);
        const bool saved = r.texts().filter(QRegularExpression("^Payment ID .* Saved$")).size() == 1;
        EXPECT_TRUE(saved) << r.texts().join("|").toStdString();
        if (!saved) continue;
        EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {loan}), Money());
        EXPECT_EQ(count("SchMast", "LoanID = ? AND PayableAmt > Payment", {loan}), 0);
        EXPECT_EQ(value("SELECT LoanGroupID FROM LoanMast WHERE LoanID = ?", {loan}), "PINJAMAN SELESAI");
        EXPECT_EQ(value("SELECT LampiranStatus FROM PaymentMast WHERE PayID = ?", {payId}), "PINJAMAN SELESAI");
        // The stored payment's cash is what the screen showed before and after the save.
        const Money cash = money("SELECT PayAmt + IntAmt + CollectorAmt + ChargeAmt - DiscAmt FROM PaymentMast WHERE PayID = ?", {payId});
        EXPECT_EQ(amount(before), amount(cash));
        EXPECT_EQ(amount(after), amount(cash));
        EXPECT_TRUE(open);
        ASSERT_TRUE(printed) << r.texts().join("|").toStdString();
        EXPECT_TRUE(PdfText(dir.filePath("receipt.pdf")).contains(payId));
    }
}

// An ordinary payment with a discount: "Total Payment" is the cash handed over, whether the
// amounts or the total are typed, and a stored payment shows it too.
TEST_F(PaySettleScreen, TheTotalOfAPaymentWithADiscountIsTheCashHandedOver)
{
    const QString loan = settleable(0);
    Exec("UPDATE LoanMast SET TotCollectorAmt = 30 WHERE LoanID = ?", {loan});
    ScriptedResponder r;
    HandOverText = PaymentMode::New;
    HandOverLoanID = loan;
    PaymentFrm f;
    HandOverLoanID.clear();
    f.show();
    QApplication::setActiveWindow(&f);
    // The amounts typed, the discount last.
    typeAndTab(box(f, "PayAmt"), "433.33");
    typeAndTab(box(f, "IntAmt"), "30");
    EXPECT_EQ(shown(f, "TotPay"), "463.33");
    typeAndTab(box(f, "DiscAmt"), "50");
    EXPECT_EQ(shown(f, "TotPay"), "413.33");
    // The cash typed with the discount on the screen: charges first, the instalment gets the
    // rest and the discount, and the total stays what was typed.
    typeAndTab(box(f, "TotPay"), "383.33");
    EXPECT_EQ(shown(f, "IntAmt"), "30.00");
    EXPECT_EQ(shown(f, "PayAmt"), "403.33");
    EXPECT_EQ(shown(f, "TotPay"), "383.33");
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();
    r.answer(MsgResYes);
    typeAndTab(box(f, "PayDate"), "01-04-2024");
    click(f, "SaveCmd");
    const QString payId = f.fieldText("PayID");
    ASSERT_FALSE(payId.isEmpty()) << r.texts().join("|").toStdString();
    EXPECT_EQ(money("SELECT DiscAmt FROM PaymentMast WHERE PayID = ?", {payId}), m("50"));
    EXPECT_EQ(shown(f, "TotPay"), "383.33");   // the saved payment as shown again
}
