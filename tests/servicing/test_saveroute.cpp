// The servicing screens' saves run by their Alt letters (a click where the command has none)
// while the focus is still in a box holding a bad value: the value is refused, nothing is
// stored and the focus stays in the box.
#include "collectfixture.h"
#include "servicing/calc/ui/ISSetupfrm.h"
#include "servicing/calc/ui/LoanCalcfrm.h"
#include "servicing/calc/ui/LoanSettlementfrm.h"
#include "servicing/calc/ui/SIProcessfrm.h"
#include "servicing/charges/ui/BatchLinkfrm.h"
#include "servicing/charges/ui/Settlementfrm.h"
#include "servicing/collect/ui/DueDateFrm.h"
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

// Builds the servicing screens with a loan already loaded or handed over where they need one, then
// gives each to ExpectSaveRefusedByEveryRoute with a bad value, the box to type it in, the command
// and the message expected. The static functions make the screens, and the case tables pair them
// with values. SetUp stores the loan, schedule, cheque and settings they draw on and fixes the
// server's clock. The last test drives the schedule extension screen step by step, because it
// needs two clicks in a row on the same form.
class ServicingSaveRouteTest : public CollectTest {
protected:
    void SetUp() override
    {
        CollectTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Holds the server's time at 14:05:09 on 20-12-2026, so the fixed dates typed below keep
        // the same distance from today whenever the tests run.
        Db::setServerNowForTesting(QDateTime(D("20-12-2026"), QTime(14, 5, 9)));
        UserAllowEdit = UserAllowDelete = true;
        addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"), "1000");
        addRows("L1", "HQ0001", {D("31-01-2027"), D("28-02-2027")});
        Exec("INSERT INTO HisStatusMast (HisStatusID, HisStatusDesc) VALUES ('PROMISE', 'Promise to pay')");
        // Cheque 100001 is already stored, while newCheque types 100002, so the new cheque does
        // not repeat a stored number.
        Exec("INSERT INTO ChqMast (LoanID, ChqNo, ChqDate, ChqBank, ChqAmt, PayID, ChqStatus) "
             "VALUES ('L1', '100001', ?, 'MBB', 100, '', 'NEW')", {D("31-01-2027")});
        Exec("INSERT INTO Systemast (Param, Value) VALUES ('DD-0', 'MBB')");
    }
    void TearDown() override
    {
        // The clock and the hand-over values are global and outlive the fixture. Left set, they
        // would carry this test's date, loan and charge into the next one.
        Db::setServerNowForTesting(QDateTime());
        HandOverLoanID.clear();
        HandOverChargeKind.clear();
        HandOverChargeID.clear();
        HandOverDrawdownLoanID.clear();
        CollectTest::TearDown();
    }
    // The hand-over values are set before the form is built, with an empty charge id because the
    // invoice is new. The date, amount and description are filled with good values, so the one a
    // case then types over is the only bad one.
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
    // Sets only the loan, and clears the drawdown id so that none left by an earlier screen is
    // handed over.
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
        // Setting text from code does not emit editingFinished in Qt, so the load is called
        // directly. It comes before the other boxes are filled, so they are typed on a loaded
        // loan.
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
        // As in newCall, the loan is loaded by a direct call before the new cheque's boxes are
        // filled.
        f->LoadChequeLoan();
        f->findChild<QLineEdit*>("ChqNo")->setText(QStringLiteral("100002"));
        f->findChild<QLineEdit*>("ChqDate")->setText(QStringLiteral("28-02-2027"));
        f->findChild<QLineEdit*>("ChqAmt")->setText(QStringLiteral("100"));
        f->findChild<QLineEdit*>("ChqBank")->setText(QStringLiteral("MBB"));
        return f;
    }
    static std::unique_ptr<QWidget> directDebitSetup() { return std::make_unique<ISSetupfrm>(); }
    // The loan settled in full.
    static std::unique_ptr<QWidget> settlement()
    {
        ActionTitle = QStringLiteral("Loan Settlement");
        auto f = std::make_unique<LoanSettlementfrm>();
        f->findChild<QLineEdit*>("LoanID")->setText(QStringLiteral("L1"));
        f->LoadLoan();
        f->findChild<QLineEdit*>("Payment")->setText(QStringLiteral("200.00"));
        return f;
    }
    static std::unique_ptr<QWidget> settlementQuote()
    {
        ActionTitle = QStringLiteral("Settlement");
        auto f = std::make_unique<Settlementfrm>();
        f->LoanID->setText(QStringLiteral("L1"));
        f->LoadSettlementLoan();
        return f;
    }
    // Makes screens that need no loan or title beforehand. Each instance, such as
    // screen<DueDateFrm>, has the same signature as the named makers, so both kinds fit in one
    // case table.
    template <class Screen> static std::unique_ptr<QWidget> screen() { return std::make_unique<Screen>(); }
};

TEST_F(ServicingSaveRouteTest, ABadValueTypedBeforeTheSaveIsRefusedAndNothingIsStored)
{
    // The table lists name what a save from each screen could change. Every list but those for
    // cheques and settings includes LoanMast, so a change to the loan itself counts as well. The
    // cases that print, calculate or list give an empty list.
    const QStringList charges{QStringLiteral("ChargeMast"), QStringLiteral("LoanMast")};
    const QStringList drawdowns{QStringLiteral("DrawDownMast"), QStringLiteral("LoanMast")};
    const QStringList calls{QStringLiteral("FollowUpMast"), QStringLiteral("LoanMast")};
    const QStringList cheques{QStringLiteral("ChqMast")}, settings{QStringLiteral("Systemast")};
    const QStringList payments{QStringLiteral("PaymentMast"), QStringLiteral("LoanMast"), QStringLiteral("SchMast")};
    // Each case reads: label, maker, box, bad text, command, message, tables. In the first,
    // 31-02-2026 goes into TrxDate, SaveCmd is run and "Invalid Date" is expected, as February has
    // no 31st. The bad amounts are easy to misread: "2S" ends in a letter S and "1OO" has two
    // letters O, not zeros. 01-01-2101 is the first day past the upper limit of 31-12-2100, so it
    // tests the limit exactly, while 01-01-1899 lies two years before the lower one.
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
        // Dates outside 01-01-1901 to 31-12-2100.
        {"invoice date after 2100", newInvoice, "TrxDate", "01-01-2101", "SaveCmd", "Invalid Date", charges},
        {"drawdown date before 1901", newDrawdown, "TrxDate", "01-01-1899", "SaveCmd", "Invalid Date", drawdowns},
        {"next call after 2100", newCall, "NextCall", "01-01-2101", "SaveCmd", "Invalid date, Please Check!", calls},
        {"cheque date before 1901", newCheque, "ChqDate", "01-01-1899", "Cmd1", "Invalid Date, Please check", cheques},
        {"settlement date after 2100", settlement, "PayDate", "01-01-2101", "Command1", "Invalid Date", payments},
        {"redemption date before 1901", settlementQuote, "SettledDate", "01-01-1899", "CmdPrint", "Invalid Redemption Date", {}},
        {"calculator's loan date after 2100", screen<LoanCalcfrm>, "TrxDate", "01-01-2101", "Command3", "Invalid date, Please check", {}},
        {"late payments from before 1901", screen<BatchLinkfrm>, "FromDate", "01-01-1899", "SaveCmd", "Invalid Date", {}},
        {"due list from after 2100", screen<DueDateFrm>, "DateFrom", "01-01-2101", "CmdProcess", "Invalid Date", {}},
        {"direct debit due date before 1901", screen<SIProcessfrm>, "ToDate", "01-01-1899", "SaveCmd", "Invalid date", {}},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefusedByEveryRoute(c);
}

TEST_F(ServicingSaveRouteTest, ScheduleExtensionRefusesABadValueTypedBeforeItsCommand)
{
    // Kept local because only this test uses it. Both cases start from the same loaded loan and
    // differ only in the command, SaveCmd or Command2.
    const auto extension = [] {
        ActionTitle = QStringLiteral("Extend Schedule");
        auto f = std::make_unique<LoanExtendfrm>();
        f->findChild<QLineEdit*>("LoanID")->setText(QStringLiteral("L1"));
        f->LoadExtendLoan();
        // Without the explicit type the lambda would return a unique_ptr to LoanExtendfrm, unlike
        // the fixture's makers, which return one to QWidget.
        return std::unique_ptr<QWidget>(std::move(f));
    };
    const SaveRouteCase cases[] = {
        {"extended loan not stored", extension, "LoanID", "NOLOAN", "SaveCmd", "Loan ID NOLOAN not found",
         {QStringLiteral("SchMast"), QStringLiteral("LoanMast")}},
        {"cut-short loan not stored", extension, "LoanID", "NOLOAN", "Command2", "Loan ID NOLOAN not found",
         {QStringLiteral("SchMast"), QStringLiteral("LoanMast")}},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefusedByEveryRoute(c);
}

// The loan refused by its box, then the command clicked on the emptied box: no loan is refused
// before the question, and the focus goes back to the loan code.
TEST_F(ServicingSaveRouteTest, ScheduleExtensionRefusesNoLoanBeforeAsking)
{
    ActionTitle = QStringLiteral("Extend Schedule");
    // Taken once before both commands and compared after the loop, so a schedule row added,
    // changed or removed by either one shows up.
    const QStringList before = TableRows(QStringLiteral("SchMast"));
    for (const char* command : {"SaveCmd", "Command2"}) {
        SCOPED_TRACE(command);
        // A new responder and form for each command, so messages and box contents from SaveCmd do
        // not carry over to Command2.
        ScriptedResponder r;
        LoanExtendfrm f;
        ASSERT_TRUE(ShowActive(f));
        auto* loan = f.findChild<QLineEdit*>("LoanID");
        auto* button = f.findChild<QAbstractButton*>(QString::fromLatin1(command));
        TypeInto(loan, QStringLiteral("NOLOAN"));
        RunCommandFrom(loan, button, CommandRoute::Click);
        // The whole list is compared, so a second message or a question from the command itself
        // would fail here.
        EXPECT_EQ(r.texts(), QStringList{"Loan ID NOLOAN not found"});
        EXPECT_TRUE(HoldsFocus(loan));
        // Cleared so that the next comparison sees only what the second click brings up. Nothing
        // is typed in between: the box is empty because the first refusal emptied it.
        r.clear();
        RunCommandFrom(loan, button, CommandRoute::Click);
        EXPECT_EQ(r.texts(), QStringList{"Loan ID is required"});
        EXPECT_TRUE(HoldsFocus(loan));
    }
    EXPECT_EQ(TableRows(QStringLiteral("SchMast")), before);
}
