// The follow-up and cheque screens' text boxes keep to their columns.
#include "collectfixture.h"
#include "servicing/collect/ui/ChqCtrlFrm.h"
#include "servicing/collect/ui/FollowupFrm.h"
#include "support/test_saveroute.h"

// Opens the follow-up and cheque screens on one stored loan and passes each, once the loan is
// loaded, to ExpectBoxesWithinColumns with a table name and a number. The fixture stores the loan
// and one status row first.
class ServicingColumnWidths : public CollectTest {
protected:
    void SetUp() override
    {
        CollectTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so the
        // inserts below would still run without this check.
        if (IsSkipped() || HasFatalFailure()) return;
        UserAllowEdit = UserAllowDelete = true;
        addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"), "1000");
        Exec("INSERT INTO HisStatusMast (HisStatusID, HisStatusDesc) VALUES ('PROMISE', 'Promise to pay')");
    }
};

TEST_F(ServicingColumnWidths, EveryTextBoxKeepsToItsColumn)
{
    // Declared outside both blocks, so it outlives each form.
    ScriptedResponder r;
    {
        ActionTitle = QStringLiteral("Follow Up");
        FollowupFrm f;
        ASSERT_TRUE(ShowActive(f));
        f.findChild<QLineEdit*>("HisLoanID")->setText(QStringLiteral("L1"));
        f.LoadFollowUpLoan();
        ExpectBoxesWithinColumns(f, QStringLiteral("FollowUpMast"), 1);
        f.close();
    }
    {
        ActionTitle = QStringLiteral("Cheque Control");
        ChqCtrlFrm f;
        ASSERT_TRUE(ShowActive(f));
        f.findChild<QLineEdit*>("LoanID")->setText(QStringLiteral("L1"));
        f.LoadChequeLoan();
        ExpectBoxesWithinColumns(f, QStringLiteral("ChqMast"), 2);
        f.close();
    }
}
