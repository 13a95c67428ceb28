// The user screen's boxes stop at the widths of their columns, and a save of a longer value
// is refused by name with nothing written.
#include "usersfixture.h"
#include "shell/profile.h"
#include "support/responder.h"
#include "users/ui/UserFrm.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Drives a real UserFrm over the seeded database, first with key events and then with a save whose
// box limit has been lifted. Setup empties MenuCatalog and makes ADM1 at level 4 the current user
// through globals the form can read. The tests find widgets by object name, so renaming one makes
// box() return null. A ScriptedResponder is created before each form, and supplies the answer and
// the last message in the save test.
class UserWidths : public UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked again here.
        if (IsSkipped() || HasFatalFailure()) return;
        MenuCatalog.clear();
        CurrentUserID = QStringLiteral("ADM1");
        CurrentUserLevel = 4;
    }
    static QLineEdit* box(UserFrm& f, const char* name) { return f.findChild<QLineEdit*>(QString::fromLatin1(name)); }
};

TEST_F(UserWidths, TypingStopsAtTheColumnsWidth)
{
    // The user ID keeps the width of the sign-in box, narrower than its column.
    struct Case { const char* box; int width; };
    const Case cases[] = {{"UserName", 100}, {"UserHP1", 50}, {"TimeFrom", 5}, {"UserID", 20}};
    ScriptedResponder r;
    UserFrm f;
    for (const Case& c : cases) {
        // Five keys too many are sent: TimeFrom gets ten sevens and must keep five.
        QTest::keyClicks(box(f, c.box), QString(c.width + 5, QLatin1Char('7')));
        EXPECT_EQ(box(f, c.box)->text(), QString(c.width, QLatin1Char('7'))) << c.box;
    }
}

TEST_F(UserWidths, ATooLongValueIsRefusedByNameWithNothingWritten)
{
    // A null load means a new user; stored is the query run after the save and before is the
    // result it must still give.
    struct Case { const char* load; const char* box; int width; const char* stored; const char* before; };
    const Case cases[] = {
        {nullptr, "UserName", 100, "SELECT COUNT(*) FROM UserMast WHERE UserID = 'NEW1'", "0"},
        {"CLERK1", "UserHP1", 50, "SELECT COALESCE(UserHP1, '') FROM UserMast WHERE UserID = 'CLERK1'", ""},
    };
    for (const Case& c : cases) {
        ScriptedResponder r;
        UserFrm f;
        if (c.load) {
            ASSERT_TRUE(f.loadUser(QString::fromLatin1(c.load)));
        } else {
            box(f, "UserID")->setText(QStringLiteral("NEW1"));
            box(f, "UserName")->setText(QStringLiteral("New One"));
            f.findChild<QComboBox*>(QStringLiteral("CompCode"))->setCurrentText(QStringLiteral("HQ"));
            f.findChild<QComboBox*>(QStringLiteral("UserLevel"))->setCurrentIndex(0);
            box(f, "UserDept")->setText(QStringLiteral("pw"));
            box(f, "UserDept2")->setText(QStringLiteral("pw"));
        }
        box(f, c.box)->setMaxLength(32767);
        box(f, c.box)->setText(QString(c.width + 1, QLatin1Char('7')));
        // The answer is set before the click because click() runs directly connected slots before
        // it returns.
        r.answer(MsgResYes);
        f.findChild<QPushButton*>(QStringLiteral("SaveCmd"))->click();
        EXPECT_EQ(r.lastText(), QStringLiteral("an error occur during save user\n%1 is too long: %2 characters, the database holds %3")
                                    .arg(QString::fromLatin1(c.box))
                                    .arg(c.width + 1)
                                    .arg(c.width))
            << c.box;
        // NEW1 must have no row, while CLERK1 was seeded without a UserHP1, which COALESCE turns
        // into an empty string.
        EXPECT_EQ(QueryValue(QString::fromLatin1(c.stored)), QString::fromLatin1(c.before)) << c.box;
    }
}
