// The application screen's save run by its Alt letter while the focus is still in a box holding
// a bad value: the box's rule refuses it, nothing is stored and the focus stays in the box.
#include "applications/ui/LoanAppFrm.h"
#include "core/db.h"
#include "core/globals.h"
#include "support/test_saveroute.h"
#include <QComboBox>

namespace {
class AppSaveRouteTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('HQ', 'Head Office')");
        Exec("INSERT INTO LoanTypeMast (LoanTypeID, LoanTypeDesc) VALUES ('MONTH', 'MONTH')");
        Exec("INSERT INTO CustMast (CustID, CompCode, CustName) VALUES ('HQ0001', 'HQ', 'TAN AH KOW')");
        CurrentUserID = "M1";
        CurrentUserLevel = 3;
        CurrentCompCode = "HQ";
        CurrentCompDesc = "Head Office";
        Db::setServerNowForTesting(QDateTime(QDate(2024, 6, 10), QTime(10, 30)));
    }
    void TearDown() override
    {
        Db::setServerNowForTesting(QDateTime());
        HandOverCustID.clear();
        DbTest::TearDown();
    }
    // A new application of HQ0001 with its terms typed in and left with Tab.
    static std::unique_ptr<QWidget> newApplication()
    {
        HandOverCustID = "HQ0001";
        auto f = std::make_unique<LoanAppFrm>();
        if (!ShowActive(*f)) return nullptr;
        for (auto [box, text] : {std::pair{"TrxDate", "02-01-2024"}, {"LoanAmt2", "10000"}, {"TopUpAmt", "0"}, {"InsRate", "12"},
                                 {"LoanTerm", "12"}, {"NextDueDate", "15-01-2024"}}) {
            QWidget* b = f->findChild<QWidget*>(QString::fromLatin1(box));
            TypeInto(b, QString::fromLatin1(text));
            QTest::keyClick(b, Qt::Key_Tab);
        }
        f->findChild<QComboBox*>("LoanType")->setCurrentText("Unsecured");
        return f;
    }
};
}

TEST_F(AppSaveRouteTest, ABadValueTypedBeforeAltSIsRefusedAndNothingIsStored)
{
    const QStringList apps{QStringLiteral("AppMast"), QStringLiteral("AppMastLink")};
    const SaveRouteCase cases[] = {
        {"negative loan amount", newApplication, "LoanAmt", "-5000", "SaveCmd", "Invalid Loan Amt", apps},
        {"negative rate", newApplication, "InsRate", "-4", "SaveCmd", "Invalid Interest Amount", apps},
        {"no term", newApplication, "LoanTerm", "0", "SaveCmd", "Loan Term cannot in 0", apps},
        {"term not whole", newApplication, "LoanTerm", "2.5", "SaveCmd", "Invalid Loan Term Value", apps},
        {"application date", newApplication, "TrxDate", "31-02-2024", "SaveCmd", "Invalid date, Please check", apps},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefusedByEveryRoute(c);
}
