/*
 * Drives the user dialogs through their widgets and checks the prompts, the shared globals and the
 * stored rows that result. A typical test sets CurrentUserID, and CurrentUserLevel or ActionTitle
 * where the form reads them, builds the form, fills its boxes by object name and clicks a button.
 * ScriptedResponder stands in for the person at the message boxes: answers go in before a click,
 * and the texts shown are read back after it. Globals must be set before the form or call that
 * reads them, and the responder is cleared between steps so that its list covers one step alone.
 */
#include "usersfixture.h"
#include "core/language.h"
#include "core/ui/modal.h"
#include "core/ui/openers.h"
#include "shell/menus.h"
#include "shell/profile.h"
#include "support/responder.h"
#include "users/rights.h"
#include "users/signin.h"
#include "users/ui/AccessPasswordFrm.h"
#include "users/ui/ChangePasswordfrm.h"
#include "users/ui/UserFrm.h"
#include "users/ui/UserLogin.h"
#include "users/ui/frmUserSignIn.h"
#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
// Looks the widget up by object name at any depth below w. findChild gives null when neither name
// nor type matches, and type() and click() use the result unchecked, so renaming a widget crashes
// the test instead of failing an expectation.
template <class T> T* child(QWidget& w, const char* name) { return w.findChild<T*>(QString::fromLatin1(name)); }
void type(QWidget& w, const char* box, const QString& text) { child<QLineEdit>(w, box)->setText(text); }
// QPushButton::click() runs the connected slots before it returns, so results can be checked on
// the next line. On a disabled button it does nothing.
void click(QWidget& w, const char* button) { child<QPushButton>(w, button)->click(); }
}

class UserScreens : public UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        // MenuCatalog is global, so it is emptied on both sides of a test; a test that needs
        // entries fills it itself.
        MenuCatalog.clear();
    }
    void TearDown() override
    {
        MenuCatalog.clear();
        UsersTest::TearDown();
    }
};

TEST_F(UserScreens, PasswordChangeMessagesInOrder)
{
    CurrentUserID = QStringLiteral("clerk1"); // any letter case
    ActionTitle = QStringLiteral("Change User Password");
    ChangePasswordfrm f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Change User Password - CLERK1 Name"));
    ScriptedResponder r;
    // Each row gets one check further than the row before, which pins the order of the checks.
    // "abc" against "ABC" shows that the confirmation is compared with letter case, and "PW1"
    // fails because the stored password is "pw1".
    struct Case { const char* cur; const char* fresh; const char* confirm; const char* message; } cases[] = {
        {"", "", "", "Current Password is require"},
        {"pw1", "", "", "New Password is require"},
        {"pw1", "abc", "", "Confirm Password is require"},
        {"pw1", "abc", "ABC", "Password mismatch"},
        {"PW1", "abc", "abc", "Invalid Current password"},
    };
    for (const auto& c : cases) {
        r.clear();
        f.txt(0)->setText(QString::fromLatin1(c.cur));
        f.txt(1)->setText(QString::fromLatin1(c.fresh));
        f.txt(2)->setText(QString::fromLatin1(c.confirm));
        click(f, "CmdSave");
        // An assertion that stops the test, because last() below must not run on an empty list. A
        // size of 1 also shows that a failed check ends the save with no second message.
        ASSERT_EQ(r.prompts().size(), 1) << c.message;
        EXPECT_EQ(r.lastText(), QString::fromLatin1(c.message));
        // Only bits 4 to 7 of the style are compared, so other style bits may change without
        // failing this.
        EXPECT_EQ(r.prompts().last().style & 0xF0, int(MsgCritical));
    }
    EXPECT_EQ(r.lastTitle(), f.windowTitle());
    // No to the confirmation keeps the texts and stores nothing.
    r.clear();
    // The answer has to be set before the click, since the confirmation comes up and is answered
    // inside click().
    r.answer(MsgResNo);
    f.txt(0)->setText(QStringLiteral("pw1"));
    f.txt(1)->setText(QStringLiteral("new1"));
    f.txt(2)->setText(QStringLiteral("new1"));
    click(f, "CmdSave");
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Confirm to change password?")});
    EXPECT_EQ(f.txt(1)->text(), QStringLiteral("new1"));
    EXPECT_TRUE(CheckOwnPassword(PasswordDigest(QStringLiteral("pw1"))));
    // Yes stores it, empties the boxes, and the old password no longer signs in.
    r.clear();
    r.answer(MsgResYes);
    // Nothing is retyped here: the boxes still hold pw1, new1 and new1 from the attempt that was
    // answered No.
    click(f, "CmdSave");
    EXPECT_EQ(r.texts(), (QStringList{QStringLiteral("Confirm to change password?"), QStringLiteral("Password change successfully")}));
    // The success message is titled with the bare ActionTitle, while the error messages above
    // carry the window title with the user's name in it.
    EXPECT_EQ(r.lastTitle(), ActionTitle);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.txt(i)->text().isEmpty());
    // The failed sign-in comes first on purpose or not, but a single failure does not hold up the
    // correct one that follows.
    EXPECT_EQ(SignIn(QStringLiteral("CLERK1"), QStringLiteral("pw1")).outcome, SignInOutcome::WrongCredentials);
    EXPECT_EQ(SignIn(QStringLiteral("CLERK1"), QStringLiteral("new1")).outcome, SignInOutcome::Ok);
}

// A user ID made to break out of a quoted literal changes only its own password (on
// PostgreSQL with backslashes read as escapes in literals).
TEST_F(UserScreens, PasswordChangeOfAUserIdWithQuotes)
{
    const bool pg = CurrentTestBackend() == TestBackend::PostgreSQL;
    // With this setting off, a backslash escapes a quote inside a plain literal. Doubling the
    // quote in the ID would give '\'' OR 1=1 --', where \' is a quote character, the next quote
    // ends the string and OR 1=1 becomes part of the condition.
    if (pg) Exec(QStringLiteral("SET standard_conforming_strings = off"));
    const QString id = QStringLiteral("\\' OR 1=1 --");
    addUser(id, QStringLiteral("Clerk"), QStringLiteral("q"), QStringLiteral("HQ"));
    // Counts the rows holding the pw1 digest before the change; UserDept is the column that stores
    // the digest. The same count at the end must match, so an update that reached one of those
    // rows would show.
    const QString others = QueryValue(QStringLiteral("SELECT COUNT(*) FROM UserMast WHERE UserDept = ?"), {PasswordDigest(QStringLiteral("pw1"))});
    CurrentUserID = id;
    ActionTitle = QStringLiteral("Change User Password");
    {
        ChangePasswordfrm f;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Change User Password - ") + id + QStringLiteral(" Name"));
        ScriptedResponder r;
        r.answer(MsgResYes);
        f.txt(0)->setText(QStringLiteral("q"));
        f.txt(1)->setText(QStringLiteral("n"));
        f.txt(2)->setText(QStringLiteral("n"));
        click(f, "CmdSave");
        EXPECT_EQ(r.lastText(), QStringLiteral("Password change successfully"));
    }
    // The setting lasts for the session, so it is put back before the test ends. The checks above
    // are EXPECTs, which do not leave the test early, so this line is reached even when one fails.
    if (pg) Exec(QStringLiteral("SET standard_conforming_strings = on"));
    // Exactly one row may hold the new digest; an update whose condition matched more users would
    // raise the count.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM UserMast WHERE UserDept = ?"), {PasswordDigest(QStringLiteral("n"))}),
              QStringLiteral("1"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM UserMast WHERE UserDept = ?"), {PasswordDigest(QStringLiteral("pw1"))}), others);
}

// SYSADMIN has no user row here, so the title carries no name part. Blank boxes are still reported
// first; the missing user is found only once the texts have passed those checks.
TEST_F(UserScreens, PasswordChangeChineseAndNoRow)
{
    SetLanguage(true);
    CurrentUserID = QStringLiteral("SYSADMIN");
    ActionTitle = QStringLiteral("Change User Password");
    ChangePasswordfrm f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Change User Password"));
    ScriptedResponder r;
    click(f, "CmdSave");
    EXPECT_EQ(r.lastText(), QStringLiteral("需要现有密码"));
    r.clear();
    // The same text in all three boxes passes the blank and mismatch checks, which leaves the user
    // lookup as the step that refuses.
    for (int i = 0; i < 3; ++i) f.txt(i)->setText(QStringLiteral("x"));
    click(f, "CmdSave");
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("用户 SYSADMIN 找不到")});
}

// One window is taken through a missing ID, a missing password and Cancel, then a fresh window is
// used for each pair of credentials. The outcome is read from the global SupervisorApproved.
TEST_F(UserScreens, CoSignatureWindow)
{
    CurrentUserID = QStringLiteral("CLERK1");
    ScriptedResponder r;
    {
        SupervisorApproved = false;
        frmUserSignIn f;
        click(f, "Command1");
        EXPECT_EQ(r.texts(), QStringList{QStringLiteral("User ID is require")});
        EXPECT_EQ(r.lastTitle(), QStringLiteral("User Access"));
        type(f, "UserID", QStringLiteral("MGR1"));
        click(f, "Command1");
        EXPECT_EQ(r.lastText(), QStringLiteral("Password is require"));
        click(f, "Command2");
        EXPECT_FALSE(SupervisorApproved);
    }
    // CLERK1 with pw1 is a correct password and is still not an approval, so valid credentials
    // alone are not enough.
    struct Case { const char* id; const char* pw; bool approved; } cases[] = {
        {"MGR1", "pw3", true}, {"SUP1", "pw2", false}, {"MGR1", "bad", false}, {"CLERK1", "pw1", false},
    };
    for (const auto& c : cases) {
        // The flag starts at the opposite of the expected value, so the click has to write it in
        // both directions. For MGR1 with pw3 it goes from false to true; for SUP1 it must be
        // brought from true to false.
        SupervisorApproved = !c.approved;
        frmUserSignIn f;
        type(f, "UserID", QString::fromLatin1(c.id));
        type(f, "UserDept", QString::fromLatin1(c.pw));
        click(f, "Command1");
        EXPECT_EQ(SupervisorApproved, c.approved) << c.id;
        // The result is Accepted for refusals too, so a caller must read SupervisorApproved and
        // not the dialog result.
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
    }
    frmUserSignIn g;
    // The user ID box is masked like a password box.
    EXPECT_EQ(child<QLineEdit>(g, "UserID")->echoMode(), QLineEdit::Password);
}

// With Chinese captions on, the window keeps its English captions; only its messages change.
TEST_F(UserScreens, CoSignatureWindowCaptionsStayEnglish)
{
    SetLanguage(true);
    ScriptedResponder r;
    frmUserSignIn f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("User Access"));
    EXPECT_EQ(child<QLabel>(f, "Label1")->text(), QStringLiteral("User ID"));
    EXPECT_EQ(child<QLabel>(f, "Label4")->text(), QStringLiteral("Password"));
    EXPECT_EQ(child<QPushButton>(f, "Command1")->text(), QStringLiteral("&OK"));
    EXPECT_EQ(child<QPushButton>(f, "Command2")->text(), QStringLiteral("&Cancel"));
    click(f, "Command1");
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("需要用户")});
    EXPECT_EQ(r.lastTitle(), QStringLiteral("User Access"));
    SetLanguage(false);
}

// Three wrong passwords lead to a wait during which even the correct password is refused.
TEST_F(UserScreens, CoSignatureWindowAfterRepeatedFailures)
{
    CurrentUserID = QStringLiteral("CLERK1");
    ScriptedResponder r;
    // Takes the window as a parameter because the three failures each use a new one. The count of
    // failures therefore outlives the window.
    auto attempt = [&](frmUserSignIn& f, const char* pw) {
        type(f, "UserID", QStringLiteral("MGR1"));
        type(f, "UserDept", QString::fromLatin1(pw));
        click(f, "Command1");
    };
    for (int i = 0; i < 3; ++i) {
        frmUserSignIn f;
        attempt(f, "guess");
        EXPECT_FALSE(SupervisorApproved);
        EXPECT_EQ(f.result(), int(QDialog::Accepted)); // a plain refusal closes the window with no message
    }
    EXPECT_TRUE(r.prompts().isEmpty());
    frmUserSignIn f;
    attempt(f, "pw3");
    EXPECT_FALSE(SupervisorApproved);
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Too many failed tries, please try again in 1 second")});
    EXPECT_EQ(r.lastTitle(), QStringLiteral("User Access"));
    EXPECT_NE(f.result(), int(QDialog::Accepted)); // stays open for a try after the wait
    // The password box is emptied by the refusal, so the next attempt must type it again.
    EXPECT_TRUE(child<QLineEdit>(f, "UserDept")->text().isEmpty());
    tick(1000);
    attempt(f, "pw3");
    EXPECT_TRUE(SupervisorApproved);
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
}

// digest() stays empty until OK is clicked: typing enables the button but yields nothing yet, and
// Cancel discards what was typed.
TEST_F(UserScreens, AccessPasswordPrompt)
{
    AccessPasswordFrm f;
    auto* ok = child<QPushButton>(f, "CmdOK");
    EXPECT_FALSE(ok->isEnabled());
    type(f, "Text1", QStringLiteral("pw1"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(f.digest());
    ok->click();
    // Stops the test if the optional is empty, because the next line dereferences it.
    ASSERT_TRUE(f.digest());
    EXPECT_EQ(*f.digest(), PasswordDigest(QStringLiteral("pw1")));
    // CheckOwnPassword takes only a digest, so the user it checks comes from this global.
    CurrentUserID = QStringLiteral("CLERK1");
    EXPECT_TRUE(CheckOwnPassword(*f.digest()));
    AccessPasswordFrm g;
    type(g, "Text1", QStringLiteral("pw1"));
    click(g, "CmdCancel");
    EXPECT_FALSE(g.digest());
}

// The prompt shown modally hands the digest to its caller: typed and Enter, or nothing on Cancel.
TEST_F(UserScreens, AskOwnPasswordDigestGivesTheTypedDigest)
{
    struct Case { const char* typed; bool cancel; std::optional<QString> expected; } cases[] = {
        {"pw1", false, PasswordDigest(QStringLiteral("pw1"))},
        {"pw1", true, std::nullopt},
        {"", false, std::nullopt},  // Enter on an empty box does nothing; the prompt is closed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.cancel ? " cancel" : " enter"));
        int shown = 0;
        // Stands in for the modal loop: it works the prompt's widgets and returns the dialog's
        // result, and returns nullopt for dialogs of another type. The lambda holds references to
        // shown and c, so the previous interceptor is put back before the iteration ends.
        auto previous = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
            if (!qobject_cast<AccessPasswordFrm*>(&d)) return std::nullopt;
            ++shown;
            auto* box = child<QLineEdit>(d, "Text1");
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            if (c.cancel) click(d, "CmdCancel");
            else QTest::keyClick(box, Qt::Key_Return);
            // After Enter on an empty box no result has been set, so this is the initial 0, which
            // is QDialog::Rejected.
            return d.result();
        });
        EXPECT_EQ(AskOwnPasswordDigest(nullptr), c.expected);
        SetModalInterceptor(previous);
        // Shows that the prompt really came up; without this, the two rows that expect nullopt
        // would pass even if no dialog appeared.
        EXPECT_EQ(shown, 1);
    }
}

// The user screen's search asks the registered lookup for a user and loads the one picked;
// without a lookup the button is hidden.
TEST_F(UserScreens, UserScreenSearchLoadsThePick)
{
    CurrentUserID = QStringLiteral("ADM1");
    CurrentUserLevel = 4;
    ScriptedResponder r;
    RegisterLookupOpener({});
    {
        UserFrm f;
        // isHidden() is used because the form is never shown: isVisible() would be false for its
        // children whether or not the button was hidden.
        EXPECT_TRUE(child<QPushButton>(f, "SearchCmd")->isHidden());
    }
    QList<LookupAsk> asked;
    // Captured by reference, so one opener first gives an empty answer and later CLERK1.
    QString answer;
    RegisterLookupOpener([&](QWidget*, const LookupAsk& a) {
        asked << a;
        return answer;
    });
    UserFrm f;
    EXPECT_FALSE(child<QPushButton>(f, "SearchCmd")->isHidden());
    click(f, "SearchCmd");  // closed without a pick: nothing loaded
    EXPECT_TRUE(child<QLineEdit>(f, "UserID")->text().isEmpty());
    answer = QStringLiteral("CLERK1");
    click(f, "SearchCmd");
    // The opener refers to the locals asked and answer, so it is unregistered before the ASSERT
    // below, which could leave the test early.
    RegisterLookupOpener({});
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].mode, QStringLiteral("UserPop"));
    EXPECT_EQ(asked[0].param1, QString());
    EXPECT_EQ(asked[0].param2, QStringLiteral("UserID"));
    EXPECT_EQ(child<QLineEdit>(f, "UserID")->text(), QStringLiteral("CLERK1"));
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join(QLatin1Char('|')).toStdString();
}

// A wrong password empties only the password box, so the second try types just that. Success sets
// the current user and company and shows the menus the user was granted.
TEST_F(UserScreens, SignInScreen)
{
    MenuFlags menus;
    ScriptedResponder r;
    UserLogin f(&menus);
    type(f, "UserID", QStringLiteral("CLERK1"));
    type(f, "UserDept", QStringLiteral("wrong"));
    click(f, "CmdOK");
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Invalid User ID or Password")});
    EXPECT_FALSE(f.signedIn());
    EXPECT_TRUE(child<QLineEdit>(f, "UserDept")->text().isEmpty());
    // The grant is added after the form was built and after the failed try, so the rights must be
    // read during the successful sign-in.
    grant(QStringLiteral("CLERK1"), QStringLiteral("NewPaymentMnu"));
    type(f, "UserDept", QStringLiteral("pw1"));
    click(f, "CmdOK");
    EXPECT_TRUE(f.signedIn());
    EXPECT_EQ(CurrentUserID, QStringLiteral("CLERK1"));
    EXPECT_EQ(CurrentCompDesc, QStringLiteral("Head Office"));
    EXPECT_TRUE(menus.menuVisible(QStringLiteral("NewPaymentMnu")));
    EXPECT_FALSE(menus.menuVisible(QStringLiteral("EditPaymentMnu")));
}

// The ID is typed in lower case throughout, and CurrentUserID still ends up as CLERK1. The fourth
// try has the right password but falls within the wait.
TEST_F(UserScreens, SignInScreenRefusesAWaitingUserIdAtOnce)
{
    MenuFlags menus;
    ScriptedResponder r;
    UserLogin f(&menus);
    type(f, "UserID", QStringLiteral("clerk1"));
    for (int i = 0; i < 3; ++i) {
        type(f, "UserDept", QStringLiteral("wrong"));
        click(f, "CmdOK");
    }
    // Drops the messages of the three failures, so the list below holds only the refusal of the
    // fourth try.
    r.clear();
    type(f, "UserDept", QStringLiteral("pw1"));
    click(f, "CmdOK");
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Too many failed tries, please try again in 1 second")});
    EXPECT_FALSE(f.signedIn());
    tick(1000);
    type(f, "UserDept", QStringLiteral("pw1"));
    click(f, "CmdOK");
    EXPECT_TRUE(f.signedIn());
    EXPECT_EQ(CurrentUserID, QStringLiteral("CLERK1"));
}

// CLERK1 starts with NewCustMnu and CompCatMnu, but the catalog lists only NewCustMnu and
// EditCustMnu. Swapping the two ticks and saving gives CompCatMnu and EditCustMnu: the unlisted
// grant is carried over, not dropped.
TEST_F(UserScreens, UserScreenKeepsGrantsItDoesNotList)
{
    MenuCatalog = {{QStringLiteral("NewCustMnu"), QStringLiteral("New Customer"), QString()},
                   {QStringLiteral("EditCustMnu"), QStringLiteral("Edit Customer"), QString()}};
    for (const char* g : {"NewCustMnu", "CompCatMnu"}) grant(QStringLiteral("CLERK1"), QString::fromLatin1(g));
    CurrentUserID = QStringLiteral("ADM1");
    CurrentUserLevel = 4;
    ScriptedResponder r;
    UserFrm f;
    ASSERT_TRUE(f.loadUser(QStringLiteral("clerk1")));
    auto* list = child<QListWidget>(f, "MenuListLV");
    // Stops the test on a wrong count, because item() returns null past the end. Rows follow
    // catalog order, so item 0 is NewCustMnu.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    list->item(0)->setCheckState(Qt::Unchecked);
    list->item(1)->setCheckState(Qt::Checked);
    r.answer(MsgResYes);
    click(f, "SaveCmd");
    EXPECT_EQ(r.lastText(), QStringLiteral("User saved"));
    UserRecord back;
    ASSERT_TRUE(LoadUserRecord(QStringLiteral("CLERK1"), &back));
    EXPECT_EQ(back.grants, (QStringList{QStringLiteral("CompCatMnu"), QStringLiteral("EditCustMnu")}));
}

// A level 2 user can load CLERK1 but not ADM1, and the level is checked again at save and at
// delete.
TEST_F(UserScreens, UserScreenLevelRule)
{
    CurrentUserID = QStringLiteral("SUP1");
    CurrentUserLevel = 2;
    ScriptedResponder r;
    UserFrm f;
    EXPECT_FALSE(f.loadUser(QStringLiteral("ADM1")));
    EXPECT_EQ(r.lastText(), QStringLiteral("You cannot change a user of a higher level"));
    ASSERT_TRUE(f.loadUser(QStringLiteral("CLERK1")));
    // Raised meanwhile on another workstation: the save is refused and changes nothing.
    Exec(QStringLiteral("UPDATE UserMast SET UserLevel = 'Manager' WHERE UserID = 'CLERK1'"));
    r.clear();
    click(f, "SaveCmd");
    // The refusal is the only prompt, so it comes before any question to confirm.
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("You cannot change a user of a higher level")});
    r.clear();
    click(f, "CmdDelete");
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("You cannot remove a user of a higher level")});
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT UserLevel FROM UserMast WHERE UserID = 'CLERK1'")), QStringLiteral("Manager"));
}

// Pictures of the user screens for a person to look at (KESTREL_SCREENSHOT_DIR).
TEST_F(UserScreens, Screenshots)
{
    const QString dir = qEnvironmentVariable("KESTREL_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "KESTREL_SCREENSHOT_DIR not set";
    CurrentUserID = QStringLiteral("ADM1");
    CurrentUserLevel = 4;
    CurrentCompDesc = QStringLiteral("Head Office");
    ActionTitle = QStringLiteral("Change User Password");
    for (bool chinese : {false, true}) {
        // The language is set before the dialogs of that round are built, and set back to English
        // after the loop.
        SetLanguage(chinese);
        const QString tag = chinese ? QStringLiteral("zh") : QStringLiteral("en");
        auto shoot = [&](QDialog& d, const char* name) {
            d.show();
            // Repeated passes let layout and paint events that are queued by earlier ones run
            // before the picture is taken.
            for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
            // Gives names such as UserFrm_zh.png. The directory must already exist, because
            // QPixmap::save does not create it.
            d.grab().save(dir + QLatin1Char('/') + QString::fromLatin1(name) + QLatin1Char('_') + tag + QStringLiteral(".png"));
            d.hide();
        };
        { ChangePasswordfrm d; d.txt(0)->setText(QStringLiteral("abc")); shoot(d, "ChangePasswordfrm"); }
        { frmUserSignIn d; shoot(d, "frmUserSignIn"); }
        { AccessPasswordFrm d; shoot(d, "AccessPasswordFrm"); }
        { UserFrm d; d.loadUser(QStringLiteral("SUP1")); shoot(d, "UserFrm"); }
    }
    SetLanguage(false);
}
