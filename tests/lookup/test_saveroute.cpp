// The code-table and company screens' saves run by their Alt letters while the focus is still
// in a box holding a bad value: the value is refused, nothing is stored and the focus stays.
#include "fixture.h"
#include "core/settings.h"
#include "lookup/codetables.h"
#include "lookup/ui/CompCodeFrm.h"
#include "lookup/ui/SetupModifyFrm.h"
#include "support/test_saveroute.h"
#include <QTabWidget>

class LookupSaveRouteTest : public LookupDbTest {
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        addCompany(QStringLiteral("HQ"));
        InsertRow(QStringLiteral("LoanTypeMast"), {"LoanTypeID", "LoanTypeDesc"}, {"MONTH", "Monthly"});
        signIn(2, QStringLiteral("HQ"));
    }
    static std::unique_ptr<QWidget> newCode(const char* kind)
    {
        ActionTitle = QString::fromLatin1(kind);
        SetupEditMode = QStringLiteral("New");
        return std::make_unique<SetupModifyFrm>(*FindCodeTableKind(ActionTitle), QString());
    }
    // The own company's row, on its AML/CFT tab.
    static std::unique_ptr<QWidget> ownCompany()
    {
        Sys.AMLA = true;
        ActionTitle = QStringLiteral("Company Code Setup");
        auto f = std::make_unique<CompCodeFrm>();
        f->findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
        return f;
    }
};

TEST_F(LookupSaveRouteTest, ABadValueTypedBeforeTheSaveLetterIsRefusedAndNothingIsStored)
{
    const QStringList codes{QStringLiteral("LoanTypeMast")}, companies{QStringLiteral("CompMast")};
    const SaveRouteCase cases[] = {
        {"repayment code in no known form", [] { return newCode("Loan Repayment"); }, "SetupModifyCode", "7 DAYS", "SaveCmd",
         "Invalid code, should be in (NN)DAYS format, (NN) is numeric", codes},
        {"repayment code already there", [] { return newCode("Loan Repayment"); }, "SetupModifyCode", "month", "SaveCmd",
         "Loan Repayment MONTH existed", codes},
        {"loan threshold not a number", ownCompany, "AMLALoan", "50k", "SaveCmd", "Invalid amount, please check", companies},
        {"negative payment threshold", ownCompany, "AMLAPayment", "-500", "SaveCmd", "Invalid amount, please check", companies},
    };
    // A click too: a refusal of the save itself (not of a box's rule) puts the focus in its box.
    for (const SaveRouteCase& c : cases) {
        ExpectSaveRefusedByEveryRoute(c);
        ExpectSaveRefused(c, CommandRoute::Click);
    }
}
