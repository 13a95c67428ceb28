// The e-invoice customer profile's text boxes keep to their columns.
#include "fixture.h"
#include "einvoice/ui/ECustMast.h"
#include "support/test_saveroute.h"

class EInvColumnWidths : public EInvTest {
protected:
    void SetUp() override
    {
        EInvTest::SetUp();
        // A failure or skip in the base SetUp does not stop this function by itself, and the
        // inserts below need its database.
        if (HasFatalFailure() || IsSkipped()) return;
        addCompany(QStringLiteral("HQ"), QStringLiteral("inter-id"), QStringLiteral("inter-secret"));
        Exec(QStringLiteral("INSERT INTO CustMast (CustID, CompCode, CustNIC, CustAdd1, CustName) "
                            "VALUES ('C1', 'HQ', '800101-14-5555', 'Jalan Ampang', 'ALI BIN ABU')"));
        CurrentUserID = QStringLiteral("ANN");
        CurrentUserLevel = 5;
        CurrentCompCode = QStringLiteral("HQ");
    }
    void TearDown() override
    {
        // The customer id is handed to the form through a global, so it is emptied here or the
        // next test would start with C1.
        HandOverCustID.clear();
        EInvTest::TearDown();
    }
};

TEST_F(EInvColumnWidths, EveryTextBoxOfTheProfileKeepsToItsColumn)
{
    ScriptedResponder r;
    // The id has to be in place before the form is built and shown, so that the form has a
    // customer, and texts, to show.
    HandOverCustID = QStringLiteral("C1");
    ECustMast f;
    ASSERT_TRUE(ShowActive(f));
    ExpectBoxesWithinColumns(f, QStringLiteral("ECustMast"), 8);
    f.close();
}
