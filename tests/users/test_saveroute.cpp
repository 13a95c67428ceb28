// The user screens' saves run by their Alt letters while the focus is still in a box holding
// a bad value: the value is refused, nothing is stored and the focus stays in the box.
#include "usersfixture.h"
#include "core/settings.h"
#include "support/test_saveroute.h"
#include "users/ui/ChangePasswordfrm.h"
#include "users/ui/UserFrm.h"

class UserSaveRouteTest : public UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CurrentUserID = QStringLiteral("MGR1");
        CurrentUserLevel = 3;
        CurrentCompCode = QStringLiteral("HQ");
    }
    // The user screen showing the supervisor.
    static std::unique_ptr<QWidget> supervisor()
    {
        auto f = std::make_unique<UserFrm>();
        f->loadUser(QStringLiteral("SUP1"));
        return f;
    }
    static std::unique_ptr<QWidget> blank() { return std::make_unique<UserFrm>(); }
    static std::unique_ptr<QWidget> ownPassword()
    {
        auto f = std::make_unique<ChangePasswordfrm>();
        f->txt(0)->setText(QStringLiteral("pw3"));
        f->txt(1)->setText(QStringLiteral("new3"));
        return f;
    }
};

TEST_F(UserSaveRouteTest, ABadValueTypedBeforeTheSaveLetterIsRefusedAndNothingIsStored)
{
    const QStringList users{QStringLiteral("UserMast"), QStringLiteral("UserAccess")};
    const SaveRouteCase cases[] = {
        {"sign-in time", supervisor, "TimeFrom", "25:00", "SaveCmd", "Invalid Time, please check", users},
        {"user name emptied", supervisor, "UserName", "", "SaveCmd", "User Name is require", users},
        {"a user of a higher level typed on a blank screen", blank, "UserID", "ADM1", "SaveCmd",
         "You cannot change a user of a higher level", users},
        {"password confirmation", ownPassword, "txt_2", "new4", "CmdSave", "Password mismatch", users},
    };
    // A click too: a refusal of the save itself (not of a box's rule) puts the focus in its box.
    for (const SaveRouteCase& c : cases) {
        ExpectSaveRefusedByEveryRoute(c);
        ExpectSaveRefused(c, CommandRoute::Click);
    }
}
