// The loan screen's save run by its Alt letter while the focus is still in a box holding a bad
// value: the box's rule refuses it, nothing is stored and the focus stays in the box.
#include "loanfixture.h"
#include "loans/record/ui/NewLoanFrm.h"
#include "support/test_saveroute.h"

class LoanSaveRouteTest : public LoanTest {
protected:
    void SetUp() override
    {
        LoanTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // HQ0001-001 complete enough to pass the required fields: 5,000.00 at 18 per cent over 12 months.
        Exec("UPDATE LoanMast SET NextDueDate = '2024-04-01', FirstPayment = 491.67, InstallmentAmt = 491.67, "
             "LastPayment = 491.63, LateChargePerDay = 18, LoanTerm2 = 0, IntType = '$'");
        UserAllowEdit = true;
    }
    static std::unique_ptr<QWidget> storedLoan()
    {
        HandOverText = QStringLiteral("Edit Loan");
        HandOverLoanID = QStringLiteral("HQ0001-001");
        return std::make_unique<NewLoanFrm>();
    }
    static QStringList tables() { return {QStringLiteral("LoanMast"), QStringLiteral("SchMast"), QStringLiteral("CustMast")}; }
};

TEST_F(LoanSaveRouteTest, ABadValueTypedBeforeAltSIsRefusedAndNothingIsStored)
{
    const SaveRouteCase cases[] = {
        {"negative loan amount", storedLoan, "LoanAmt", "-5000", "SaveCmd", "Invalid Loan Amt", tables()},
        {"term not whole", storedLoan, "LoanTerm", "2.5", "SaveCmd", "Invalid Loan Term Value", tables()},
        {"loan date", storedLoan, "TrxDate", "31-02-2024", "SaveCmd", "Invalid date, Please check", tables()},
        {"first due date", storedLoan, "NextDueDate", "31-02-2024", "SaveCmd", "Invalid Date format", tables()},
        {"negative rate", storedLoan, "InsRate", "-3", "SaveCmd", "Invalid Interest Amount", tables()},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefusedByEveryRoute(c);
}

// Negative fees and commission, and a loan date before the typed range.
TEST_F(LoanSaveRouteTest, NegativeFeesAndDatesOutOfRangeAreRefusedBeforeAltS)
{
    const SaveRouteCase cases[] = {
        {"negative first instalment", storedLoan, "FirstPayment", "-100", "SaveCmd", "Invalid First Payment Amount, Please check", tables()},
        {"negative processing fee", storedLoan, "ProcessFee", "-250", "SaveCmd", "Invalid amount, Please check", tables()},
        {"negative commission", storedLoan, "SalesmanComm", "-99", "SaveCmd", "Invalid amount, Please check", tables()},
        {"loan date before 1900", storedLoan, "TrxDate", "01-01-1899", "SaveCmd", "Invalid date, Please check", tables()},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefusedByEveryRoute(c);
}
