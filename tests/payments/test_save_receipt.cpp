// The receipt print of the payment screen (a stored payment only, the template the settings
// choose, the printed text) and the cheque lookup that splits a cheque as a typed total.
#include "support/pdftext.h"
#include "core/language.h"
#include "screenfixture.h"
#include "payments/savecmd/receipt.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {
// Checks the receipt print and the cheque lookup of the payment screen, first through the plain
// functions that choose the template and the selection, then through a real form driven by clicks
// and keys. The form's report engine is sent to a PDF in a temporary folder, so a test reads both
// the engine's settings and the printed text. That redirection has to come after the form opens
// and before CmdPrint is clicked. Templates are found from the folder of this source file, so
// __FILE__ must resolve when the tests run.
QString templateFolder()
{
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../data/reports");
}

class PaymentReceiptTest : public PaymentScreenTest {
protected:
    // The screen's report engine writes a PDF instead of opening a preview.
    void toPdf(PaymentFrm& f)
    {
        f.CR2()->setTemplateFolder(templateFolder());
        f.CR2()->setDestination(ReportDestination::File);
        f.CR2()->setPrintFileName(pdf());
    }
    QString pdf() const { return dir_.filePath(QStringLiteral("receipt.pdf")); }
    static void click(PaymentFrm& f, const char* button)
    {
        QTest::mouseClick(f.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Removed with the fixture, which is new for each test, so a receipt printed by one test
    // cannot satisfy another.
    QTemporaryDir dir_;
};
}

TEST(PaymentReceipt, TemplateAndParameterFromTheSettings)
{
    // An empty oldReceipt keeps the standard template; other text, even "0" or "maybe", moves to
    // the old one, and "1" or "True" also turn the parameter's middle part to 1. orSetting
    // overrides the file but not the parameter: "1" with "Shop Receipt.rpt" gives /pf/Shop
    // Receipt.rpt and RptID;1;True.
    struct Case { const char* oldReceipt; const char* orSetting; const char* file; const char* param; } cases[] = {
        {"", "", "/pf/Payment Receipt.rpt", "RptID;0;True"},
        {"1", "", "/pf/Payment Receipt Old.rpt", "RptID;1;True"},
        {"True", "", "/pf/Payment Receipt Old.rpt", "RptID;1;True"},
        {"0", "", "/pf/Payment Receipt Old.rpt", "RptID;0;True"},
        {"False", "", "/pf/Payment Receipt Old.rpt", "RptID;0;True"},
        {"maybe", "", "/pf/Payment Receipt Old.rpt", "RptID;0;True"},
        {"", "Shop Receipt.rpt", "/pf/Shop Receipt.rpt", "RptID;0;True"},
        {"1", "Shop Receipt.rpt", "/pf/Shop Receipt.rpt", "RptID;1;True"},
    };
    for (const auto& c : cases) {
        const PaymentReceiptTemplate t = ChoosePaymentReceipt("/pf", QString::fromLatin1(c.oldReceipt), QString::fromLatin1(c.orSetting));
        EXPECT_EQ(t.reportFile, QString::fromLatin1(c.file)) << c.oldReceipt << " " << c.orSetting;
        EXPECT_EQ(t.parameter, QString::fromLatin1(c.param)) << c.oldReceipt << " " << c.orSetting;
    }
    EXPECT_EQ(PaymentReceiptSelection("C0001-001-002"), "{PaymentMast.PayID}='C0001-001-002'");
    // A quote inside the ID is doubled, or it would end the formula's string early.
    EXPECT_EQ(PaymentReceiptSelection("C0'1-001"), "{PaymentMast.PayID}='C0''1-001'");
}

TEST_F(PaymentReceiptTest, StoredPaymentPrintsItsReceipt)
{
    ScriptedResponder r;
    auto f = open(PaymentMode::Edit, {}, "HQ0001-001-001");
    toPdf(*f);
    click(*f, "CmdPrint");
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();
    EXPECT_EQ(f->CR2()->settings().selectionFormula, "{PaymentMast.PayID}='HQ0001-001-001'");
    EXPECT_EQ(QFileInfo(f->CR2()->settings().reportFileName).fileName(), "Payment Receipt.rpt");
    EXPECT_EQ(f->CR2()->parameterField(0), "RptID;0;True");
    // simplified() turns each run of spaces and line breaks into one space, so a value of several
    // words such as TAN AH KOW can match across the PDF's layout.
    const QString flat = PdfText(pdf()).simplified();
    // PayAmt 350.00 + IntAmt 20.00 + ChargeAmt 5.00 received.
    for (const char* v : {"R0001", "HQ0001-001-001", "HQ0001-001", "03-04-2024", "350.00", "20.00", "5.00", "375.00", "TAN AH KOW"})
        EXPECT_TRUE(flat.contains(QString::fromLatin1(v))) << v << "\n" << flat.toStdString();
    EXPECT_FALSE(flat.contains("BR0001"));

    // The OR setting's file replaces the template; OldReceipt chooses the parameter.
    Exec("INSERT INTO Systemast (Param, Value) VALUES ('OR', 'Payment Receipt Old.rpt')");
    // The form stays open, so this also shows that both settings are read at the click and not
    // when the form opens.
    Sys.OldReceipt = "1";
    // Without this the last check could pass on the PDF of the first print.
    QFile::remove(pdf());
    click(*f, "CmdPrint");
    EXPECT_EQ(QFileInfo(f->CR2()->settings().reportFileName).fileName(), "Payment Receipt Old.rpt");
    EXPECT_EQ(f->CR2()->parameterField(0), "RptID;1;True");
    EXPECT_TRUE(PdfText(pdf()).contains("R0001"));
}

TEST_F(PaymentReceiptTest, OnlyAStoredPaymentPrints)
{
    ScriptedResponder r;
    auto f = open(PaymentMode::Edit);
    toPdf(*f);
    // An empty ID: a beep and nothing else.
    click(*f, "CmdPrint");
    EXPECT_TRUE(r.texts().isEmpty());
    // An ID no payment has (typed, or left from a save that rolled back) prints nothing.
    f->findChild<QLineEdit*>("PayID")->setText("HQ0001-001-009");
    click(*f, "CmdPrint");
    EXPECT_EQ(r.texts(), QStringList{"Payment ID HQ0001-001-009 not found"});
    EXPECT_EQ(r.lastTitle(), PaymentMode::Edit);
    EXPECT_TRUE(f->CR2()->settings().reportFileName.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(PaymentReceiptTest, ChequeIsSplitAsATypedTotal)
{
    // Raised so that the 1,450.00 left of the cheque after interest fits within the balance.
    Exec("UPDATE LoanMast SET LoanBal = 5000 WHERE LoanID = 'HQ0001-001'");
    // CHQ1 is this loan's and unused, CHQ2 carries the payment that used it, and CHQ3 is unused
    // but belongs to another loan.
    Exec("INSERT INTO ChqMast (LoanID, ChqNo, ChqBank, ChqAmt, ChqStatus, PayID) VALUES ('HQ0001-001', 'CHQ1', 'MBB', 1500, 'NEW', '')");
    Exec("INSERT INTO ChqMast (LoanID, ChqNo, ChqBank, ChqAmt, ChqStatus, PayID) VALUES "
         "('HQ0001-001', 'CHQ2', 'MBB', 900, 'NEW', 'HQ0001-001-001')");
    Exec("INSERT INTO ChqMast (LoanID, ChqNo, ChqBank, ChqAmt, ChqStatus, PayID) VALUES ('HQ0001-004', 'CHQ3', 'MBB', 700, 'NEW', '')");
    const char* boxes[] = {"TotPay", "IntAmt", "PayAmt", "NewLoanBal", "InstalAmt"};
    auto typeCheque = [](PaymentFrm& f, const char* number) {
        QComboBox* chq = f.findChild<QComboBox*>("ChqNo");
        chq->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // Clears the number left by an earlier call; the Tab further down leaves the box, which is
        // what starts the lookup.
        chq->lineEdit()->selectAll();
        QTest::keyClick(chq->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(chq->lineEdit(), QString::fromLatin1(number));
        QTest::keyClick(chq->lineEdit(), Qt::Key_Tab);
        QApplication::processEvents();
    };

    ScriptedResponder r;
    // The typed total runs first, in a form of its own that is gone before the cheque form opens,
    // and its boxes become the expected values.
    QStringList typed;
    {
        auto f = open(PaymentMode::New, "HQ0001-001");
        f->setFieldText("DragIntType", "50.00");
        typeAndLeave(*f, "TotPay", "1,500.00");
        for (const char* b : boxes) typed << text(*f, b);
    }
    auto f = open(PaymentMode::New, "HQ0001-001");
    f->setFieldText("DragIntType", "50.00");
    // The list offers CHQ1 alone: the used cheque and the other loan's are left out.
    ASSERT_EQ(f->findChild<QComboBox*>("ChqNo")->count(), 1);
    typeCheque(*f, "CHQ1");
    QStringList looked;
    for (const char* b : boxes) looked << text(*f, b);
    EXPECT_EQ(looked, typed);
    EXPECT_EQ(text(*f, "IntAmt"), "50.00");
    // 1,500.00 less 50.00 interest leaves 1,450.00 for the loan, and 5,000.00 less 1,450.00 gives
    // the new balance.
    EXPECT_EQ(text(*f, "PayAmt"), "1450.00");
    EXPECT_EQ(text(*f, "NewLoanBal"), "3,550.00");
    EXPECT_EQ(text(*f, "Bank"), "MBB");
    EXPECT_EQ(text(*f, "CollectInfoID"), "CHEQUE");
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();

    // A cheque another payment used is refused and taken out of the box.
    typeCheque(*f, "CHQ2");
    EXPECT_EQ(r.texts(), QStringList{"Cheque, Cannot be reuse"});
    EXPECT_EQ(r.lastTitle(), PaymentMode::New);
    EXPECT_EQ(text(*f, "ChqNo"), "");
    EXPECT_TRUE(f->findChild<QComboBox*>("ChqNo")->hasFocus());
    SetLanguage(true);
    EXPECT_EQ(ChequeReusedText("NEW"), QString::fromUtf8("NEW 支票， 不能再使用"));
    // The language outlives the form, so it goes back to English before the next checks.
    SetLanguage(false);

    // Another loan's cheque is not found and stays as typed.
    r.clear();
    typeCheque(*f, "CHQ3");
    EXPECT_TRUE(r.texts().isEmpty());
    EXPECT_EQ(text(*f, "ChqNo"), "CHQ3");
    // Still the split of CHQ1: the 700 of CHQ3 was not taken.
    EXPECT_EQ(text(*f, "PayAmt"), "1450.00");
}
