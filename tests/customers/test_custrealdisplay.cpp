// The customer screen on a real display, its message boxes real ones answered by keys.
#include "custfixture.h"
#include "customers/ui/NewCustFrm.h"
#include "support/realprompts.h"
#include "support/test_saveroute.h"

class CustRealDisplayTest : public CustTest {
protected:
    void SetUp() override
    {
        if (!OnRealDisplay()) GTEST_SKIP() << "needs a real display (xvfb-run, QT_QPA_PLATFORM=xcb)";
        CustTest::SetUp();
    }
};

// The New IC refused, its message box answered with Enter: the window waits for the window
// system to activate it again, and the corrected number's first Tab gives its date of birth.
TEST_F(CustRealDisplayTest, TheCorrectedNewICGivesItsDateOfBirthOnTheFirstTab)
{
    RealPrompts prompts;
    HandOverText = "New Customer";
    NewCustFrm f;
    ASSERT_TRUE(ShowActive(f));
    auto* nic = f.findChild<QLineEdit*>("CustNIC");
    nic->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([nic] { return nic->hasFocus(); }));
    TextToWindow(&f, "800101-14-5678");
    KeyToWindow(&f, Qt::Key_Tab);
    EXPECT_EQ(f.fieldText("DOB"), "01-01-1980");

    nic->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([nic] { return nic->hasFocus(); }));
    nic->selectAll();
    TextToWindow(&f, "8505051");
    KeyToWindow(&f, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 3000));
    EXPECT_EQ(prompts.texts(), QStringList{"Invalid New IC, Please check"});
    EXPECT_EQ(f.focusWidget(), nic);
    nic->selectAll();
    TextToWindow(&f, "850505-10-1234");
    KeyToWindow(&f, Qt::Key_Tab);
    EXPECT_EQ(f.fieldText("DOB"), "05-05-1985");
    EXPECT_EQ(prompts.texts(), QStringList{"Invalid New IC, Please check"});
    EXPECT_NE(QApplication::focusWidget(), nic);
}
