// The suspicious transaction report's save run by its Alt letter while the focus is still in
// a box holding a bad value: the box's rule refuses it, nothing is stored and the focus stays.
#include "aml/ui/AMLAFrm.h"
#include "core/globals.h"
#include "loans/loanfixture.h"
#include "support/test_saveroute.h"

namespace {
class StrSaveRouteTest : public LoanTest {
protected:
    void SetUp() override
    {
        LoanTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("UPDATE CustMast SET CustNIC = '800101-14-5678', CustAdd1 = 'NO 1 JALAN A' WHERE CustID = 'HQ0001'");
        Exec("UPDATE LoanMast SET AMLAID = ''");
        ResetHandOver();
    }
    void TearDown() override
    {
        ResetHandOver();
        LoanTest::TearDown();
    }
    // A new report opened from the loan screen, the customer's values filled in.
    static std::unique_ptr<QWidget> newReport()
    {
        return std::make_unique<AMLAFrm>(StrOpening{"HQ0001", QString(), "HQ0001-001", QString()});
    }
};
}

TEST_F(StrSaveRouteTest, ABadValueTypedBeforeAltSIsRefusedAndNothingIsStored)
{
    const QStringList reports{QStringLiteral("AMLATrans"), QStringLiteral("LoanMast")};
    const SaveRouteCase cases[] = {
        {"identity number", newReport, "NRIC", "85A315-10-1234", "SaveCmd", "Invalid New IC, Please check", reports},
        {"transaction amount", newReport, "TransAmt", "12x", "SaveCmd", "Invalid Amount, Please check", reports},
        {"transaction date", newReport, "TransDate", "31-02-2024", "SaveCmd", "Invalid Date, Please check", reports},
        {"transaction date after 2100", newReport, "TransDate", "01-01-2101", "SaveCmd", "Invalid Date, Please check", reports},
        {"report date before 1901", newReport, "TrxDate", "01-01-1899", "SaveCmd", "Invalid Date, Please check", reports},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefusedByEveryRoute(c);
}
