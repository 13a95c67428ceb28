// What the payment writer refuses whatever its caller did (nothing stored, the message to
// show), and what its receipts print: the loan's next due date after the payment and the
// total the screen and the posting call the payment.
#include "pay_fixture.h"
#include "core/language.h"
#include "payments/entry/paymententry.h"
#include "reports/engine/engine.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "support/pdftext.h"
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

namespace {
class PaySaveRules : public PayTest {
protected:
    void TearDown() override
    {
        SetLanguage(false);
        UserCompanyList.clear();
        PayTest::TearDown();
    }
    // The rows a refused save must leave as they were.
    QStringList stored() const
    {
        QStringList out = loanState();
        for (const char* sql : {"SELECT COUNT(*) FROM PaymentMast", "SELECT COUNT(*) FROM NumberMast",
                                "SELECT COALESCE(MAX(LoanNo), '') FROM NumberMast"})
            out << value(QString::fromLatin1(sql));
        const Recordset rs = OpenQuery("SELECT PayID, PayAmt, InstalAmt, PayDate, CompCode FROM PaymentMast ORDER BY PayID");
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0) + "|" + rs.money(r, "PayAmt").toSql() + "|" + rs.money(r, "InstalAmt").toSql() + "|" +
                       rs.text(r, 3) + "|" + rs.text(r, 4);
        return out;
    }
    // The receipt of a stored payment as the shipped template prints it.
    QString receiptText(const QString& payId)
    {
        ReportSettings s;
        s.reportFileName = QStringLiteral("Payment Receipt.rpt");
        s.selectionFormula = QStringLiteral("{PaymentMast.PayID}='%1'").arg(payId);
        s.templateFolder = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../data/reports");
        s.parameterFields = {QStringLiteral("RptID;0;True")};
        const ReportOutcome r = PrepareReport(s);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        if (!r.ok) return QString();
        const QString pdf = dir_.filePath(payId + QStringLiteral(".pdf"));
        QString error;
        EXPECT_TRUE(WriteReportPdf(r.report, pdf, &error)) << error.toStdString();
        return PdfText(pdf).simplified();
    }
    // The date a receipt prints after "Next due date".
    static QString nextDueOf(const QString& receipt)
    {
        const int at = receipt.indexOf(QStringLiteral("Next due date "));
        return at < 0 ? QString() : receipt.mid(at + 14, 10);
    }
    QTemporaryDir dir_;
};
}

TEST_F(PaySaveRules, ARefusedRecordStoresNothingAndSaysWhy)
{
    ASSERT_TRUE(SavePaymentRecord(payment("05-04-2024", "93.33")).ok);
    const QString stored1 = loan_ + "-001";
    struct Case {
        const char* what;
        std::function<void(PaymentFields&)> change;
        const char* message;
        const char* field;
        bool captionTitle;
        std::function<void()> user = [] {};
    };
    const Case cases[] = {
        // The instalment typed while InstalAmt kept the 0 of the loaded loan: it would pay no row.
        {"instalment parts short", [](PaymentFields& f) { f["InstalAmt"] = "0"; },
         "Instalment & Extra not tally with Payment Amount", "PayAmt", true},
        {"instalment parts over", [](PaymentFields& f) { f["InstalAmt"] = "50"; f["PayExtra"] = "50"; },
         "Instalment & Extra not tally with Payment Amount", "PayAmt", true},
        {"negative instalment", [](PaymentFields& f) { f["PayAmt"] = f["InstalAmt"] = "-50"; },
         "Invalid Amount, Please check", "PayAmt", false},
        {"negative late interest", [](PaymentFields& f) { f["IntAmt"] = "-50"; }, "Invalid Amount, Please check", "IntAmt", false},
        {"negative discount", [](PaymentFields& f) { f["DiscAmt"] = "-0.01"; }, "Invalid Amount, Please check", "DiscAmt", false},
        {"negative charge", [](PaymentFields& f) { f["ChargeAmt"] = "-5"; },
         "Invalid Refund Deposit Amount, Please check", "ChargeAmt", false},
        {"negative extra", [](PaymentFields& f) { f["InstalAmt"] = "103.33"; f["PayExtra"] = "-10"; },
         "Invalid Amount, Please check", "PayExtra", false},
        {"negative commission", [](PaymentFields& f) { f["SalesmanComm"] = "-1"; }, "Invalid Amount, Please check", "SalesmanComm",
         false},
        {"before the loan's date", [](PaymentFields& f) { f["PayDate"] = "29-02-2024"; },
         "Payment date cannot eariler than loan date", "PayDate", true},
        {"no pay date", [](PaymentFields& f) { f["PayDate"] = ""; }, "Date is required", "PayDate", false},
        {"pay date after 2100", [](PaymentFields& f) { f["PayDate"] = "01-01-2101"; }, "Invalid Date, Please check", "PayDate", false},
        {"pay date before 1900", [](PaymentFields& f) { f["PayDate"] = "31-12-1899"; }, "Invalid Date, Please check", "PayDate", false},
        {"next due date after 2100", [](PaymentFields& f) { f["NextDueDate"] = "01-05-2150"; }, "Invalid Date, Please check",
         "NextDueDate", false},
        {"a company the user may not reach", [](PaymentFields&) {}, "You Cannot Access Company HQ", "LoanID", false,
         [] { CurrentUserLevel = 2; CurrentCompCode = "BR"; UserCompanyList = "\"BR\""; }},
        {"in Chinese", [](PaymentFields& f) { f["InstalAmt"] = "0"; }, "供期，付额外和付款不符合，请检查", "PayAmt", true,
         [] { SetLanguage(true); }},
    };
    for (const bool edit : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (edit ? " (edit)" : " (new)"));
            PaymentSaveInput in = edit ? storedPayment(stored1) : payment("15-04-2024", "93.33");
            c.change(in.fields);
            const QStringList before = stored();
            c.user();
            const PaymentSaveOutcome o = SavePaymentRecord(in);
            CurrentUserLevel = 5;
            CurrentCompCode = "HQ";
            UserCompanyList.clear();
            SetLanguage(false);
            EXPECT_FALSE(o.ok);
            EXPECT_TRUE(o.refused);
            EXPECT_EQ(o.message, QString::fromUtf8(c.message));
            EXPECT_EQ(o.error, QString::fromUtf8(c.message));
            EXPECT_EQ(o.field, QLatin1String(c.field));
            EXPECT_EQ(o.captionTitle, c.captionTitle);
            EXPECT_EQ(o.payId, edit ? stored1 : QString());
            EXPECT_EQ(stored(), before);
        }
    }
    // The same record with its parts in tally and on the loan's own date is saved, under the
    // loan's company whatever company it names.
    PaymentSaveInput ok = payment("01-03-2024", "93.33");
    ok.fields["CompCode"] = "BR";
    const PaymentSaveOutcome o = SavePaymentRecord(ok);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(value("SELECT CompCode FROM PaymentMast WHERE PayID = ?", {o.payId}), "HQ");
    EXPECT_EQ(money("SELECT TotPay FROM LoanMast WHERE LoanID = ?", {loan_}), m("186.66"));
}

TEST_F(PaySaveRules, ReceiptsPrintTheNextDueDateTheRebuildLeaves)
{
    // 10,000.00 flat at 12 % over 12 months: 933.33 a month from 01-04-2024.
    const QString loan = bookLoan("HQ0001", "MONTH", 12, "10000");
    struct Pay {
        const char* date;
        const char* amount;
        const char* lastDue;   // the row the screen shows the payment against
        const char* nextDue;   // what the screen's box holds: that row's date plus one period
    };
    const Pay pays[] = {{"05-04-2024", "933.33", "01-04-2024", "01-05-2024"},
                        {"05-05-2024", "500", "01-05-2024", "01-06-2024"},
                        {"20-05-2024", "2000", "01-05-2024", "01-06-2024"}};
    QStringList ids;
    for (const Pay& p : pays) {
        PaymentSaveInput in = payment(p.date, p.amount, loan);
        in.fields["LastDueDate"] = p.lastDue;
        in.fields["NextDueDate"] = p.nextDue;
        const PaymentSaveOutcome o = SavePaymentRecord(in);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        ids << o.payId;
    }
    // Paid 933.33, then 1,433.33 (row 2 part paid), then 3,433.33 (rows 1 to 3 and part of row 4).
    EXPECT_EQ(value("SELECT NextDueDate FROM LoanMast WHERE LoanID = ?", {loan}).left(10), "2024-07-01");
    const char* expected[] = {"01-05-2024", "01-05-2024", "01-07-2024"};
    for (int i = 0; i < 3; ++i) {
        const QString receipt = receiptText(ids[i]);
        EXPECT_EQ(nextDueOf(receipt), QLatin1String(expected[i])) << receipt.toStdString();
    }
    EXPECT_TRUE(receiptText(ids[2]).contains("7,766.67"));

    // An edit of the second payment moves its own next due date and the third's.
    PaymentSaveInput edit = storedPayment(ids[1]);
    edit.fields["PayAmt"] = edit.fields["InstalAmt"] = "1500";
    ASSERT_TRUE(SavePaymentRecord(edit).ok);
    EXPECT_EQ(nextDueOf(receiptText(ids[0])), "01-05-2024");
    EXPECT_EQ(nextDueOf(receiptText(ids[1])), "01-06-2024");
    EXPECT_EQ(nextDueOf(receiptText(ids[2])), "01-08-2024");
    EXPECT_EQ(value("SELECT NextDueDate FROM LoanMast WHERE LoanID = ?", {loan}).left(10), "2024-08-01");
}

TEST_F(PaySaveRules, TheReceiptTotalIsWhatTheScreenAndThePostingCallThePayment)
{
    PaymentSaveInput in = payment("15-04-2024", "93.33");
    in.fields["IntAmt"] = "10.00";
    in.fields["DiscAmt"] = "3.00";
    const PaymentSaveOutcome o = SavePaymentRecord(in);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    // The screen's Total Payment and the amount the accounting posting carries.
    EXPECT_EQ(RecalcTotalPayment("93.33", "10.00").value_or(QString()), "103.33");
    const Money posted = o.posting.payAmt + o.posting.intAmt + o.posting.collectorAmt + o.posting.chargeAmt;
    EXPECT_EQ(posted, m("103.33"));
    const QString receipt = receiptText(o.payId);
    // The receipt names it what the payment applies to the loan; the borrower handed over that
    // less the discount.
    EXPECT_TRUE(receipt.contains("Applied to loan 103.33")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains("Less discount given 3.00")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains("Total received 100.33")) << receipt.toStdString();
}
