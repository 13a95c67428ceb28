// The servicing screens' saves run by their Alt letters (a click where the command has none)
// while the focus is still in a box holding a bad value: the value is refused, nothing is
// stored and the focus stays in the box.
#include "collectfixture.h"
#include "servicing/calc/ui/ISSetupfrm.h"
#include "servicing/charges/chargedocs.h"
#include "servicing/charges/ui/Invoicefrm.h"
#include "servicing/collect/ui/ChqCtrlFrm.h"
#include "servicing/collect/ui/Drawdown.h"
#include "servicing/collect/ui/FollowupFrm.h"
#include "servicing/collect/ui/LoanExtendfrm.h"
#include "support/test_saveroute.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

class ServicingSaveRouteTest : public CollectTest {
protected:
    void SetUp() override
    {
        CollectTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Db::setServerNowForTesting(QDateTime(D("20-12-2026"), QTime(14, 5, 9)));
        UserAllowEdit = UserAllowDelete = true;
        addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"), "1000");
        addRows("L1", "HQ0001", {D("31-01-2027"), D("28-02-2027")});
        Exec("INSERT INTO HisStatusMast (HisStatusID, HisStatusDesc) VALUES ('PROMISE', 'Promise to pay')");
        Exec("INSERT INTO ChqMast (LoanID, ChqNo, ChqDate, ChqBank, ChqAmt, PayID, ChqStatus) "
             "VALUES ('L1', '100001', ?, 'MBB', 100, '', 'NEW')", {D("31-01-2027")});
        Exec("INSERT INTO Systemast (Param, Value) VALUES ('DD-0', 'MBB')");
    }
    void TearDown() override
    {
        Db::setServerNowForTesting(QDateTime());
        HandOverLoanID.clear();
        HandOverChargeKind.clear();
        HandOverChargeID.clear();
        HandOverDrawdownLoanID.clear();
        CollectTest::TearDown();
    }
    static std::unique_ptr<QWidget> newInvoice()
    {
        ActionTitle = QStringLiteral("Edit Loan");
        HandOverLoanID = QStringLiteral("L1");
        HandOverChargeKind = kChargeInvoice;
        HandOverChargeID.clear();
        auto f = std::make_unique<Invoicefrm>();
        f->TrxDate->setText(QStringLiteral("20-12-2026"));
        f->ChargeAmt->setText(QStringLiteral("25.00"));
        f->ChargeDesc->setPlainText(QStringLiteral("STAMPING"));
        return f;
    }
    static std::unique_ptr<QWidget> newDrawdown()
    {
        HandOverDrawdownID.clear();
        HandOverDrawdownLoanID = QStringLiteral("L1");
        return std::make_unique<Drawdown>();
    }
    // A call on the loan, typed in full.
    static std::unique_ptr<QWidget> newCall()
    {
        ActionTitle = QStringLiteral("Follow Up");
        auto f = std::make_unique<FollowupFrm>();
        f->findChild<QLineEdit*>("HisLoanID")->setText(QStringLiteral("L1"));
        f->LoadFollowUpLoan();
        f->findChild<QComboBox*>("HisStatus")->setCurrentIndex(0);
        f->findChild<QLineEdit*>("NextCall")->setText(QStringLiteral("27-12-2026"));
        f->findChild<QPlainTextEdit*>("HisRemarks")->setPlainText(QStringLiteral("will pay Friday"));
        return f;
    }
    // The loan's cheques, a new cheque typed in full.
    static std::unique_ptr<QWidget> newCheque()
    {
        ActionTitle = QStringLiteral("Cheque Control");
        auto f = std::make_unique<ChqCtrlFrm>();
        f->findChild<QLineEdit*>("LoanID")->setText(QStringLiteral("L1"));
        f->LoadChequeLoan();
        f->findChild<QLineEdit*>("ChqNo")->setText(QStringLiteral("100002"));
        f->findChild<QLineEdit*>("ChqDate")->setText(QStringLiteral("28-02-2027"));
        f->findChild<QLineEdit*>("ChqAmt")->setText(QStringLiteral("100"));
        f->findChild<QLineEdit*>("ChqBank")->setText(QStringLiteral("MBB"));
        return f;
    }
    static std::unique_ptr<QWidget> directDebitSetup() { return std::make_unique<ISSetupfrm>(); }
};

TEST_F(ServicingSaveRouteTest, ABadValueTypedBeforeTheSaveIsRefusedAndNothingIsStored)
{
    const QStringList charges{QStringLiteral("ChargeMast"), QStringLiteral("LoanMast")};
    const QStringList drawdowns{QStringLiteral("DrawDownMast"), QStringLiteral("LoanMast")};
    const QStringList calls{QStringLiteral("FollowUpMast"), QStringLiteral("LoanMast")};
    const QStringList cheques{QStringLiteral("ChqMast")}, settings{QStringLiteral("Systemast")};
    const SaveRouteCase cases[] = {
        {"invoice date", newInvoice, "TrxDate", "31-02-2026", "SaveCmd", "Invalid Date", charges},
        {"invoice amount", newInvoice, "ChargeAmt", "2S", "SaveCmd", "Invalid Amount", charges},
        {"invoice number not stored", newInvoice, "ChargeID", "HQ#IV9999", "SaveCmd", "Invoice not found", charges},
        {"drawdown date", newDrawdown, "TrxDate", "31-02-2027", "SaveCmd", "Invalid Date", drawdowns},
        {"drawdown amount", newDrawdown, "DrawDownAmt", "1OO", "SaveCmd", "Invalid Amount", drawdowns},
        {"next call date", newCall, "NextCall", "31-02-2027", "SaveCmd", "Invalid date, Please Check!", calls},
        {"call's loan not stored", newCall, "HisLoanID", "NOLOAN", "SaveCmd", "Invalid Loan Code NOLOAN", calls},
        {"cheque date", newCheque, "ChqDate", "31-02-2027", "Cmd1", "Invalid Date, Please check", cheques},
        {"cheque amount", newCheque, "ChqAmt", "1OO", "Cmd1", "Invalid Cheque Amount, Please check", cheques},
        {"negative cheque amount", newCheque, "ChqAmt", "-100", "Cmd1", "Invalid Cheque Amount, Please check", cheques},
        {"cheque's loan not stored", newCheque, "LoanID", "NOLOAN", "Cmd1", "Loan ID not found", cheques},
        {"direct debit setting emptied", directDebitSetup, "txt_0", "", "SaveCmd", "Header File ID is required, please check !", settings},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefused(c);
}

// The schedule extension is being mended elsewhere: its rows wait for that change.
TEST_F(ServicingSaveRouteTest, ScheduleExtensionRefusesABadValueTypedBeforeItsCommand)
{
    if (!qEnvironmentVariableIsSet("KESTREL_PENDING_ROWS"))
        GTEST_SKIP() << "pending: a loan code not found does not keep the focus in its box, so Extend asks to extend "
                        "and then says the loan is required";
    const auto extension = [] {
        ActionTitle = QStringLiteral("Extend Schedule");
        auto f = std::make_unique<LoanExtendfrm>();
        f->findChild<QLineEdit*>("LoanID")->setText(QStringLiteral("L1"));
        f->LoadExtendLoan();
        return std::unique_ptr<QWidget>(std::move(f));
    };
    const SaveRouteCase cases[] = {
        {"extended loan not stored", extension, "LoanID", "NOLOAN", "SaveCmd", "Loan ID NOLOAN not found",
         {QStringLiteral("SchMast"), QStringLiteral("LoanMast")}},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefused(c);
}
