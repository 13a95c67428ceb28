/*
 * Checks sign-in, failure waits, menu rights, co-signing and user maintenance against a test
 * database. The tests drive SignIn and its follow-up steps, then read the outcome from
 * process-wide values such as CurrentUserID and CurrentUserLevel, from menu flags, from the day
 * log and from the tables. Because those values carry over from call to call, the order of steps
 * within a test matters. Failed tries are stored in the database, so tests either build on the
 * count or call clearFailures to drop it. Waits are tested by moving a held server clock with at
 * and tick, without sleeping.
 */
#include "usersfixture.h"
#include "core/language.h"
#include "aml/amla.h"
#include "core/logs.h"
#include "core/settings.h"
#include "shell/menus.h"
#include "support/responder.h"
#include "users/attempts.h"
#include "users/rights.h"
#include "users/signin.h"
#include "users/usermaint.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// Pins the exact stored form of a password. User records keep this digest, so a change in how text
// becomes bytes, or in the letter case of the hex digits, would stop passwords stored earlier from
// matching.
TEST(UserDigest, KnownVectors)
{
    // The whole text takes one path or the other. In "café" the last letter fits Latin-1 and is
    // hashed as the one byte E9, not as the two UTF-8 bytes C3 A9; "密码" does not fit and is hashed
    // as six UTF-8 bytes.
    struct Case { const char* text; const char* digest; } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"password", "5F9706BFAF87B74CDA08AE7B830DC6D0"},
        {"café", "961F50F6282239D09E48F812C1CA7276"},  // Latin-1: its one-byte form, as stored before
        {"密码", "A8105204604A0B11E916F3879AAE3B0B"},  // beyond Latin-1: its UTF-8 bytes
        {"中文", "A7BAC2239FCDCB3A067903D8077C4A07"},
        {"??", "EA03FCB8C47822BCE772CF6C07D0EBBB"},
    };
    // The source literals are UTF-8; reading them as Latin-1 would turn the last letter of "café"
    // into two characters and test another password.
    for (const auto& c : cases) EXPECT_EQ(PasswordDigest(QString::fromUtf8(c.text)), QString::fromLatin1(c.digest)) << c.text;
    EXPECT_NE(PasswordDigest(QStringLiteral("Password")), PasswordDigest(QStringLiteral("password")));
    // Question marks are what a lossy conversion to Latin-1 can leave behind. If those were
    // hashed, different Chinese passwords of one length would share a digest.
    EXPECT_NE(PasswordDigest(QStringLiteral("密码")), PasswordDigest(QStringLiteral("????")));
}

// The window goes by whole minutes and includes both ends. An empty side sets no limit, and a
// start later than the end means the window runs over midnight.
TEST(UserTimeWindow, Cases)
{
    // For 22:00 to 06:00 a time passes when it is after the start or before the end: 23:30 meets
    // the first, 05:00 the second, 12:00 neither. With only a start of 09:00, 23:00 is inside;
    // with only an end of 12:00, 12:30 is outside.
    struct Case { const char* from; const char* to; QTime now; bool inside; } cases[] = {
        {"", "", QTime(3, 0), true},
        {"09:00", "17:00", QTime(9, 0), true},
        {"09:00", "17:00", QTime(17, 0, 59), true},     // the last minute counts
        {"09:00", "17:00", QTime(17, 1), false},
        {"09:00", "17:00", QTime(8, 59, 59), false},
        {"22:00", "06:00", QTime(23, 30), true},       // overnight
        {"22:00", "06:00", QTime(5, 0), true},
        {"22:00", "06:00", QTime(12, 0), false},
        {"09:00", "", QTime(23, 0), true},
        {"", "12:00", QTime(12, 30), false},
        {"9am", "17:00", QTime(12, 0), false},         // unreadable: nobody gets in
    };
    for (const auto& c : cases)
        EXPECT_EQ(InsideTimeWindow(QString::fromLatin1(c.from), QString::fromLatin1(c.to), c.now), c.inside)
            << c.from << "-" << c.to << " " << c.now.toString().toStdString();
}

TEST(UserCompanies, ListFromGcc2)
{
    // Both kinds of line ending split the text, blanks around a code are trimmed and empty lines
    // dropped, so five pieces give three quoted codes. Empty text gives an empty list, not a pair
    // of quotes.
    EXPECT_EQ(CompanyListFromGcc2(QStringLiteral("HQ\r\nBR\n\n KL ")), QStringLiteral("\"HQ\",\"BR\",\"KL\""));
    EXPECT_EQ(CompanyListFromGcc2(QString()), QString());
    EXPECT_EQ(UserLevelNumber(QStringLiteral("Manager")), 3);
    // A level name that is not known becomes 0, below Clerk at 1. OutcomesAndState relies on this:
    // its user with the level "Boss" has the right password and is still refused.
    EXPECT_EQ(UserLevelNumber(QStringLiteral("Boss")), 0);
}

class SignInTest : public UsersTest {};

// Runs a table of sign-ins, each from the same dirty starting state, and checks the outcome
// together with the process-wide values it leaves. Two further sign-ins then check the company and
// rights values in detail.
TEST_F(SignInTest, OutcomesAndState)
{
    // Three users for special cases: DAY1 has sign-in hours and two companies, ODD1 has a level
    // name without a number, and officer1 is stored in small letters to show which spelling is
    // kept.
    addUser(QStringLiteral("DAY1"), QStringLiteral("Clerk"), QStringLiteral("d"), QStringLiteral("BR"), QStringLiteral("09:00"),
            QStringLiteral("17:00"), QStringLiteral("BR\nHQ"));
    addUser(QStringLiteral("ODD1"), QStringLiteral("Boss"), QStringLiteral("o"), QStringLiteral("HQ"));
    addUser(QStringLiteral("officer1"), QStringLiteral("Clerk"), QStringLiteral("o1"), QStringLiteral("HQ"));
    const QString wrong = QStringLiteral("Invalid User ID or Password");
    // The column h is the hour of the server clock, and signedInAs is the CurrentUserID expected
    // afterwards, empty for a refusal. The built-in administrator's ID is accepted in either case,
    // but its password only in small letters.
    struct Case { const char* id; const char* pw; int h; SignInOutcome outcome; int level; const char* signedInAs; } cases[] = {
        {"CLERK1", "pw1", 12, SignInOutcome::Ok, 1, "CLERK1"},
        {"MGR1", "pw3", 12, SignInOutcome::Ok, 3, "MGR1"},
        {"clerk1", "pw1", 12, SignInOutcome::Ok, 1, "CLERK1"},      // user IDs compare without letter case
        {"OFFICER1", "o1", 12, SignInOutcome::Ok, 1, "officer1"},   // ... and the stored ID is the one signed in
        {"CLERK1", "PW1", 12, SignInOutcome::WrongCredentials, 0, ""},
        {"NOBODY", "pw1", 12, SignInOutcome::WrongCredentials, 0, ""},
        {"", "pw1", 12, SignInOutcome::MissingUserID, 0, ""},
        {"CLERK1", "", 12, SignInOutcome::MissingPassword, 0, ""},
        {"DAY1", "d", 10, SignInOutcome::Ok, 1, "DAY1"},
        {"DAY1", "d", 18, SignInOutcome::OutsideTimeWindow, 0, ""},
        {"ODD1", "o", 12, SignInOutcome::UnknownLevel, 0, ""},
        {"SYSADMIN", "sysadmin", 3, SignInOutcome::Ok, 5, "SYSADMIN"},
        {"sysadmin", "sysadmin", 3, SignInOutcome::Ok, 5, "SYSADMIN"},
        {"SYSADMIN", "SYSADMIN", 3, SignInOutcome::WrongCredentials, 0, ""},
    };
    for (const auto& c : cases) {
        // Failures add up per user ID across calls; cleared here so that no row depends on the
        // rows before it.
        clearFailures();
        at(c.h, 0);
        // Values left over from an earlier user. If they started out empty, a refusal that forgot
        // to clear them would still pass.
        CurrentUserID = QStringLiteral("STALE");
        UserAllowEdit = true;
        const SignInResult r = SignIn(QString::fromLatin1(c.id), QString::fromLatin1(c.pw));
        EXPECT_EQ(r.outcome, c.outcome) << c.id << "/" << c.pw;
        EXPECT_EQ(CurrentUserLevel, c.level) << c.id;
        EXPECT_EQ(CurrentUserID, QString::fromLatin1(c.signedInAs)) << c.id; // a failed sign-in clears the state
        if (c.outcome == SignInOutcome::Ok) {
            EXPECT_TRUE(r.message.isEmpty());
        } else {
            // Checked for refusals only, because after a successful sign-in the right depends on
            // the user's record.
            EXPECT_FALSE(UserAllowEdit);
            EXPECT_FALSE(r.message.isEmpty());
        }
        // Refusals that only the right password reaches look like a wrong password.
        if (c.outcome == SignInOutcome::OutsideTimeWindow || c.outcome == SignInOutcome::UnknownLevel)
            EXPECT_EQ(r.message, wrong) << c.id;
    }
    // The state of a user from UserMast.
    clearFailures();
    at(10, 0);
    // Ten o'clock lies inside DAY1's window of 09:00 to 17:00. The two lines of the stored company
    // text come back as a quoted list, in the stored order.
    ASSERT_EQ(SignIn(QStringLiteral("DAY1"), QStringLiteral("d")).outcome, SignInOutcome::Ok);
    EXPECT_EQ(CurrentCompCode, QStringLiteral("BR"));
    EXPECT_EQ(UserCompanyList, QStringLiteral("\"BR\",\"HQ\""));
    EXPECT_TRUE(UserAllowEdit);
    EXPECT_FALSE(UserAllowDelete);
    // The built-in administrator.
    ASSERT_EQ(SignIn(QStringLiteral("SYSADMIN"), QStringLiteral("sysadmin")).outcome, SignInOutcome::Ok);
    // This sign-in follows DAY1's directly, so empty values here also show that the company and
    // list of the user before are not carried over.
    EXPECT_TRUE(CurrentCompCode.isEmpty());
    EXPECT_TRUE(UserCompanyList.isEmpty());
}

// Guards against a digest made from question marks: each wrong text here is one that a lossy
// conversion could make equal to the stored password or to its converted form.
TEST_F(SignInTest, PasswordsBeyondLatin1KeepTheirCharacters)
{
    addUser(QStringLiteral("ZH1"), QStringLiteral("Clerk"), QStringLiteral("密码"), QStringLiteral("HQ"));
    for (const char* typed : {"????", "中文", "??"}) {
        // Without this the three wrong tries would reach the limit, and the right password at the
        // end would be answered with a wait.
        clearFailures();
        EXPECT_EQ(SignIn(QStringLiteral("ZH1"), QString::fromUtf8(typed)).outcome, SignInOutcome::WrongCredentials) << typed;
    }
    EXPECT_EQ(SignIn(QStringLiteral("ZH1"), QStringLiteral("密码")).outcome, SignInOutcome::Ok);
}

// Both empty fields have their own message, and the text is picked at the moment of the call:
// switching the language back changes the next message at once.
TEST_F(SignInTest, MessagesFollowTheLanguage)
{
    SetLanguage(true);
    EXPECT_EQ(SignIn(QString(), QStringLiteral("x")).message, QStringLiteral("需要用户"));
    EXPECT_EQ(SignIn(QStringLiteral("x"), QString()).message, QStringLiteral("需要密码"));
    SetLanguage(false);
    EXPECT_EQ(SignIn(QString(), QStringLiteral("x")).message, QStringLiteral("User ID is require"));
}

// Walks one user ID through the whole life of a failure count, so each step builds on the count
// left by the step before. Nothing is cleared on the way, and time passes only where tick is
// called.
TEST_F(SignInTest, RepeatedFailuresMakeThatUserIdWait)
{
    const QString wrong = QStringLiteral("Invalid User ID or Password");
    // Two failures cost nothing.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(SignIn(QStringLiteral("CLERK1"), QStringLiteral("bad")).message, wrong);
        EXPECT_EQ(AttemptWaitMs(AttemptKind::SignIn, QStringLiteral("CLERK1")), 0);
    }
    // The third makes the user ID wait; meanwhile even the right password is not checked.
    EXPECT_EQ(SignIn(QStringLiteral("CLERK1"), QStringLiteral("bad")).outcome, SignInOutcome::WrongCredentials);
    // The clock has not moved since the third failure, so the full second is still left.
    EXPECT_EQ(AttemptWaitMs(AttemptKind::SignIn, QStringLiteral("CLERK1")), 1000);
    // A refusal for waiting must clear the signed-in state just as a wrong password does.
    CurrentUserID = QStringLiteral("STALE");
    SignInResult r = SignIn(QStringLiteral("CLERK1"), QStringLiteral("pw1"));
    EXPECT_EQ(r.outcome, SignInOutcome::Waiting);
    EXPECT_EQ(r.message, QStringLiteral("Too many failed tries, please try again in 1 second"));
    EXPECT_TRUE(CurrentUserID.isEmpty());
    // Blanks around the ID and its letter case are ignored when counting; otherwise each spelling
    // of the same ID would get tries of its own.
    EXPECT_EQ(SignIn(QStringLiteral(" clerk1 "), QStringLiteral("pw1")).outcome, SignInOutcome::Waiting); // one count per user ID
    EXPECT_EQ(SignIn(QStringLiteral("SUP1"), QStringLiteral("pw2")).outcome, SignInOutcome::Ok);         // other IDs go on
    // Kept in the database, where every workstation and a restarted program see it.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT Failures FROM UserSignInFailures WHERE Purpose = 'SignIn' AND UserID = 'CLERK1'")),
              QStringLiteral("3"));
    // One millisecond short of the 1000 ms wait, so the right password is still turned away.
    tick(999);
    EXPECT_EQ(SignIn(QStringLiteral("CLERK1"), QStringLiteral("pw1")).outcome, SignInOutcome::Waiting);
    // If refused tries counted, a user who kept trying during the wait would make it longer and
    // longer.
    EXPECT_EQ(FailedAttempts(AttemptKind::SignIn, QStringLiteral("CLERK1")), 3); // a refused try does not count
    // Each failure after the wait doubles the next one, up to 16 s.
    struct Step { int failures; int waitMs; } steps[] = {{4, 2000}, {5, 4000}, {6, 8000}, {7, 16000}, {8, 16000}, {9, 16000}};
    // From the third failure on, the wait is 1000 ms doubled once per further failure and capped
    // at 16000: the fifth gives 1000 x 2 x 2 = 4000, the seventh 16000, and the eighth would give
    // 32000 but stays at 16000.
    for (const Step& st : steps) {
        // Moves the clock by exactly what is left: 1 ms in the first round, after the 999 above,
        // then 2000, 4000 and so on. The try at the very end of a wait is therefore checked again.
        tick(int(AttemptWaitMs(AttemptKind::SignIn, QStringLiteral("CLERK1"))));
        EXPECT_EQ(SignIn(QStringLiteral("CLERK1"), QStringLiteral("bad")).outcome, SignInOutcome::WrongCredentials) << st.failures;
        EXPECT_EQ(FailedAttempts(AttemptKind::SignIn, QStringLiteral("CLERK1")), st.failures);
        EXPECT_EQ(AttemptWaitMs(AttemptKind::SignIn, QStringLiteral("CLERK1")), st.waitMs) << st.failures;
    }
    // Nine failures now stand and the clock has not moved, so the full 16 seconds are named. The
    // text is in the plural here and in the singular for one second.
    EXPECT_EQ(SignIn(QStringLiteral("CLERK1"), QStringLiteral("pw1")).message,
              QStringLiteral("Too many failed tries, please try again in 16 seconds"));
    SetLanguage(true);
    EXPECT_EQ(SignIn(QStringLiteral("CLERK1"), QStringLiteral("pw1")).message, QStringLiteral("失败次数太多，请 16 秒后再试"));
    SetLanguage(false);
    // The right password after the wait: signed in, and the count starts again.
    tick(16000);
    EXPECT_EQ(SignIn(QStringLiteral("CLERK1"), QStringLiteral("pw1")).outcome, SignInOutcome::Ok);
    EXPECT_EQ(FailedAttempts(AttemptKind::SignIn, QStringLiteral("CLERK1")), 0);
    // A successful sign-in removes the row instead of setting it to zero. The count covers the
    // whole table, so SUP1's sign-in above left no row either.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM UserSignInFailures")), QStringLiteral("0"));
    // An unknown user ID waits as well (no hint which IDs exist), and so does the built-in one.
    for (const char* id : {"NOBODY", "SYSADMIN"}) {
        for (int i = 0; i < 3; ++i) SignIn(QString::fromLatin1(id), QStringLiteral("bad"));
        // For SYSADMIN this is the right password, so the refusal can only come from the wait.
        // NOBODY has no user record and is still held back in the same way.
        EXPECT_EQ(SignIn(QString::fromLatin1(id), QStringLiteral("sysadmin")).outcome, SignInOutcome::Waiting) << id;
    }
}

// Proves that looking at the count, checking the password and storing the new count act as one
// step between processes. Real worker processes are used, each with its own connection to the same
// database.
TEST_F(SignInTest, TriesFromManyWorkstationsAtOnceTakeTheirTurnAndEachIsCounted)
{
    // With the server's clock held still, the third failure's wait never ends: however many
    // workstations try at once, three passwords are checked and three failures counted.
    const int workers = 12, tries = 6;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The start file does not exist yet; the workers poll for it, and its appearance releases them
    // together.
    const QString start = folder.filePath(QStringLiteral("go"));
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < workers; ++i) {
        auto p = std::make_unique<QProcess>();
        // The order must match what the worker reads from its argument list: data source, program
        // folder, server time, start file, user ID, password, tries. Passing now_ gives the
        // workers the same held time as this process.
        p->start(QStringLiteral(SIGNIN_WORKER), {DataSourceName, folder.path(), now_.toString(Qt::ISODate), start,
                                                 QStringLiteral("clerk1"), QStringLiteral("bad"), QString::number(tries)});
        ASSERT_TRUE(p->waitForStarted(10000));
        procs.push_back(std::move(p));
    }
    // Waits until each worker has opened the database and said "ready". Without this barrier the
    // first workers could finish before the last had started, and the tries would not meet.
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForReadyRead(30000)) << p->readAllStandardError().toStdString();
        ASSERT_EQ(p->readLine().trimmed(), QByteArray("ready"));
    }
    QFile go(start);
    // Only the file's existence matters to the workers, so it is created empty and closed.
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    int checked = 0, waited = 0;
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // The output ends with a line break, so the last piece of the split is empty and falls
        // into neither count.
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (line == "checked") ++checked;
            else if (line == "waited") ++waited;
        }
    }
    // 12 workers with 6 tries each must account for 72 lines. A line saying "ok" is counted as
    // neither kind and would make this sum fall short.
    EXPECT_EQ(checked + waited, workers * tries);
    // If two workers could both read a count of two before either stored the third failure, both
    // would check a password and this number would be above three.
    EXPECT_EQ(checked, 3) << "passwords checked while the user ID should wait";
    EXPECT_EQ(FailedAttempts(AttemptKind::SignIn, QStringLiteral("CLERK1")), checked) << "every check is counted";
    // The workers typed the ID in small letters, yet the wait also holds for this spelling and in
    // this process, even with the right password.
    EXPECT_EQ(SignIn(QStringLiteral("CLERK1"), QStringLiteral("pw1")).outcome, SignInOutcome::Waiting);
}

// Someone with the right password but outside the hours, or without a usable level, gets the same
// message and the same count as for a wrong password. Any difference would give away that the
// password was right.
TEST_F(SignInTest, RefusalsBehindTheRightPasswordCountAsFailures)
{
    addUser(QStringLiteral("DAY1"), QStringLiteral("Clerk"), QStringLiteral("d"), QStringLiteral("HQ"), QStringLiteral("09:00"),
            QStringLiteral("17:00"));
    addUser(QStringLiteral("ODD1"), QStringLiteral(""), QStringLiteral("o"), QStringLiteral("HQ"));
    // An hour after DAY1's window closes at 17:00; ODD1 has no hours and is refused for its empty
    // level.
    at(18, 0);
    for (const char* id : {"DAY1", "ODD1"}) {
        const QString pw = QString::fromLatin1(id[0] == 'D' ? "d" : "o");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(SignIn(QString::fromLatin1(id), pw).message, QStringLiteral("Invalid User ID or Password")) << id;
        EXPECT_EQ(FailedAttempts(AttemptKind::SignIn, QString::fromLatin1(id)), 3) << id;
        // Three refusals have been counted although the password was right each time, so the
        // fourth try is not even checked.
        EXPECT_EQ(SignIn(QString::fromLatin1(id), pw).outcome, SignInOutcome::Waiting) << id;
    }
}

// The day log may name a user ID only when it belongs to a known user. What was typed for an
// unknown ID could be a password in the wrong box, so the log says only that the ID was unknown.
TEST_F(SignInTest, DayLogNamesOnlyUsers)
{
    SignIn(QStringLiteral("Pa55word!"), QStringLiteral("x"));       // a password typed into the user-ID box
    SignIn(QStringLiteral("clerk1"), QStringLiteral("bad"));
    SignIn(QStringLiteral("sysadmin"), QStringLiteral("bad"));
    addUser(QStringLiteral("DAY1"), QStringLiteral("Clerk"), QStringLiteral("d"), QStringLiteral("HQ"), QStringLiteral("09:00"),
            QStringLiteral("17:00"));
    at(18, 0);
    SignIn(QStringLiteral("DAY1"), QStringLiteral("d"));
    CurrentUserID = QStringLiteral("CLERK1");
    CoSignerApproved(QStringLiteral("S3cret!"), QStringLiteral("x"));
    CoSignerApproved(QStringLiteral("mgr1"), QStringLiteral("bad"));
    // The day log is found by this computer's own date, not by the server clock that the test
    // holds.
    QFile log(DayLogPath(QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    for (const char* secret : {"Pa55word!", "S3cret!"}) EXPECT_FALSE(text.contains(QString::fromLatin1(secret))) << secret;
    // Known users appear in their stored spelling, although small letters were typed. The log also
    // gives the time window as the reason for DAY1, which the message on the screen keeps back.
    for (const char* line : {"Sign In refused for an unknown user ID", "Sign In refused for CLERK1", "Sign In refused for SYSADMIN",
                             "Sign In refused for DAY1: outside the sign-in time window", "Co-signature refused for an unknown user ID",
                             "Co-signature refused for MGR1"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
}

// SignIn decides who is signed in; AfterSignIn then does what follows from it, such as finding the
// company's name, keeping the workstation key and recording the event. It must run second because
// it works on the user that SignIn left.
TEST_F(SignInTest, SuccessStepWritesLogAndAudit)
{
    // The audit record is wanted here, so its switch is turned on before signing in.
    Sys.TransLogs = true;
    ASSERT_EQ(SignIn(QStringLiteral("MGR1"), QStringLiteral("pw3")).outcome, SignInOutcome::Ok);
    MenuFlags menus;
    AfterSignIn(menus, QStringLiteral("00:1A:2B:3C:4D:5E"));
    EXPECT_EQ(CurrentCompDesc, QStringLiteral("Head Office"));
    EXPECT_EQ(WorkstationKey, QStringLiteral("00:1A:2B:3C:4D:5E"));
    QFile log(DayLogPath(QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[MGR1] Sign In MGR1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("pw3")));
    // Audit rows are read through their own connection, not through the one that holds the users.
    // Exactly one row is expected, although the sign-in took two steps.
    const Recordset rs = OpenQuery(QStringLiteral("SELECT UserID, Type, TrxID FROM TransLogs"), {}, ConnName::Audit);
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, QStringLiteral("UserID")), QStringLiteral("MGR1"));
    EXPECT_EQ(rs.text(0, QStringLiteral("Type")), QStringLiteral("Login"));
}

// The built-in administrator's set and the grants.
class MenuRightsTest : public UsersTest {
protected:
    // Runs the complete sign-in as the menus need it: failures cleared, SignIn, AfterSignIn, then
    // ShowMenusBySignIn on the same flags. A failed assertion in here leaves only this helper, so
    // the calling test goes on and its own checks fail too.
    void signIn(MenuFlags& m, const char* id, const char* pw)
    {
        clearFailures();
        ASSERT_EQ(SignIn(QString::fromLatin1(id), QString::fromLatin1(pw)).outcome, SignInOutcome::Ok) << id;
        AfterSignIn(m, QString());
        ShowMenusBySignIn(m);
    }
};

// The numbers are fixed on purpose: adding or removing a menu item in one list but not in the
// others shows up here, and the counts then have to be changed knowingly.
TEST_F(MenuRightsTest, TheSetsHaveTheirSizes)
{
    const QStringList set = AllMenusSet();
    EXPECT_EQ(set.size(), 114);
    // Putting the names into a set drops repeats, so an equal size proves that no name is listed
    // twice.
    EXPECT_EQ(QSet<QString>(set.begin(), set.end()).size(), 114);
    // A misspelled name would otherwise do nothing, since no menu item would match it.
    for (const QString& n : set) EXPECT_NE(FindMenuItem(n), nullptr) << n.toStdString();
    const QStringList granted = GrantedMenuItems();
    for (const QString& n : granted) EXPECT_NE(FindMenuItem(n), nullptr) << n.toStdString();
    int fromSet = 0;
    for (const QString& n : granted) fromSet += set.contains(n) ? 1 : 0;
    // Counts the grantable names that are also in the administrator's set. With 106 of 114, at
    // least eight items of the set cannot be granted to anyone.
    EXPECT_EQ(fromSet, 106);
    MenuFlags start;
    int hidden = 0;
    for (const QString& n : set) hidden += start.menuVisible(n) ? 0 : 1;
    // Flags that nobody has signed in with are the start state: 15 items of the set are hidden and
    // the other 99 visible.
    EXPECT_EQ(hidden, 15);
}

// Beside the whole set, some items are checked by name, and the top menu for the signed-out state
// has to give way.
TEST_F(MenuRightsTest, FirstBuiltInSignInShowsEverything)
{
    MenuFlags m;
    signIn(m, "SYSADMIN", "sysadmin");
    for (const QString& n : AllMenusSet()) EXPECT_TRUE(m.menuVisible(n)) << n.toStdString();
    for (const char* n : {"UpdateEInvSettingMnu", "HisStatusMnu", "RestructureReceiptNo", "LastReceiptNo", "LampiranB1Mnu", "t1",
                          "AMLADescMnu", "CDDLoanMnu", "CDDPaymentMnu", "LoanThresholdMnu", "PaymentThresholdMnu", "DataExportMnu",
                          "SystemMnu"})
        EXPECT_TRUE(m.menuVisible(QString::fromLatin1(n))) << n;
    EXPECT_FALSE(m.menuVisible(SignedOutTopMenu));
}

// Uses one set of flags for three users in turn, with a sign-out between them, so anything that
// one user leaves behind would show for the next.
TEST_F(MenuRightsTest, EachSignInStartsFromTheStartMenus)
{
    MenuFlags m;
    grant(QStringLiteral("CLERK1"), QStringLiteral("NewCustMnu"));
    signIn(m, "CLERK1", "pw1");
    EXPECT_TRUE(m.menuVisible(QStringLiteral("NewCustMnu")));
    EXPECT_FALSE(m.menuVisible(QStringLiteral("EditCustMnu")));
    for (const char* n : {"LastReceiptNo", "HisStatusMnu", "UpdateEInvSettingMnu"}) EXPECT_FALSE(m.menuVisible(QString::fromLatin1(n))) << n;
    EXPECT_TRUE(m.menuVisible(QStringLiteral("CustomerMnu"))); // the top menus follow the sign-in state
    SignOutMenus(m);
    // The built-in administrator sees what a first sign-in of the run shows, whoever came before.
    signIn(m, "SYSADMIN", "sysadmin");
    // A fresh set of flags serves as the reference. The comparison runs over the main menu items,
    // not just over the administrator's set, so items outside that set are covered too.
    MenuFlags first;
    signIn(first, "SYSADMIN", "sysadmin");
    for (const MenuItemDef& d : MainMenuItems())
        EXPECT_EQ(m.menuVisible(d.name), first.menuVisible(d.name)) << d.name.toStdString();
    for (const char* n : {"LastReceiptNo", "HisStatusMnu", "UpdateEInvSettingMnu", "EditCustMnu"})
        EXPECT_TRUE(m.menuVisible(QString::fromLatin1(n))) << n;
    // And a user after the administrator sees only their own items.
    SignOutMenus(m);
    signIn(m, "CLERK1", "pw1");
    // This item was on for the administrator a moment ago, while CLERK1 holds a grant for
    // NewCustMnu only.
    EXPECT_FALSE(m.menuVisible(QStringLiteral("EditCustMnu")));
    EXPECT_FALSE(m.menuVisible(QStringLiteral("HisStatusMnu")));
}

// One user has two grants stored under different spellings of the ID and signs in with a third.
// Both grants must be found, so the match cannot depend on letter case.
TEST_F(MenuRightsTest, GrantsFollowTheUserIdInAnyCase)
{
    addUser(QStringLiteral("officer1"), QStringLiteral("Clerk"), QStringLiteral("o1"), QStringLiteral("HQ"));
    grant(QStringLiteral("officer1"), QStringLiteral("NewCustMnu"));
    grant(QStringLiteral("OFFICER1"), QStringLiteral("EditCustMnu")); // stored in another case
    MenuFlags m;
    signIn(m, "Officer1", "o1");
    // The stored spelling wins over the typed one; later lookups and log lines use this value.
    EXPECT_EQ(CurrentUserID, QStringLiteral("officer1"));
    EXPECT_TRUE(m.menuVisible(QStringLiteral("NewCustMnu")));
    EXPECT_TRUE(m.menuVisible(QStringLiteral("EditCustMnu")));
    // An item without a grant stays hidden, which shows that the looser match did not simply let
    // everything through.
    EXPECT_FALSE(m.menuVisible(QStringLiteral("NewLoanMnu")));
}

TEST_F(MenuRightsTest, BuiltInSignOutHidesItsOwnItems)
{
    MenuFlags m;
    signIn(m, "SYSADMIN", "sysadmin");
    SignOutMenus(m);
    EXPECT_TRUE(CurrentUserID.isEmpty());
    EXPECT_EQ(CurrentUserLevel, 0);
    // Signing out swaps the top menus: the one for the signed-out state comes back and those for
    // signed-in users go.
    EXPECT_TRUE(m.menuVisible(SignedOutTopMenu));
    for (const QString& n : SignedInTopMenus()) EXPECT_FALSE(m.menuVisible(n)) << n.toStdString();
    grant(QStringLiteral("ADM1"), QStringLiteral("CustInq")); // no grant shows them
    signIn(m, "ADM1", "pw4");
    // The same flags showed everything to the administrator before. Even an ordinary user of level
    // 4 must not see these items afterwards.
    for (const QString& n : AdminOnlyMenus()) EXPECT_FALSE(m.menuVisible(n)) << n.toStdString();
}

// A stored user whose ID differs from the built-in one only in case comes first: signing in as
// "sysadmin" with that user's password gives level 4 from the record, not the built-in level 5.
// Without such a record the same spelling reaches the built-in administrator, as OutcomesAndState
// shows.
TEST_F(MenuRightsTest, CaseOfTheBuiltInIdMatters)
{
    addUser(QStringLiteral("sysadmin"), QStringLiteral("Admin"), QStringLiteral("x"), QStringLiteral("HQ"));
    MenuFlags m;
    signIn(m, "sysadmin", "x");
    EXPECT_EQ(CurrentUserLevel, 4);
    EXPECT_FALSE(m.menuVisible(QStringLiteral("AreaCodeMnu")));
    // No grants were given to this user, so these items stay hidden despite the Admin level.
    EXPECT_FALSE(m.menuVisible(QStringLiteral("NewCustMnu")));
}

TEST_F(MenuRightsTest, RuleBasedItems)
{
    // The column cdd holds when the company has AML/CFT on or the user is at least a Manager;
    // amlaDesc needs the Manager level alone. So the clerk at BR gets the first group without the
    // second item.
    struct Case { const char* id; const char* pw; const char* comp; bool cdd; bool amlaDesc; } cases[] = {
        {"CLERK1", "pw1", "HQ", false, false},  // company AML/CFT off, below Manager
        {"CLERK1", "pw1", "BR", true, false},   // company AML/CFT on
        {"MGR1", "pw3", "HQ", true, true},      // Manager level
    };
    for (const auto& c : cases) {
        // The company is read from the user's record at sign-in, so the move has to be stored
        // first. CLERK1 is left at BR after the loop, and the block below builds on that.
        Exec(QStringLiteral("UPDATE UserMast SET CompCode = ? WHERE UserID = ?"), {QString::fromLatin1(c.comp), QString::fromLatin1(c.id)});
        MenuFlags m;
        signIn(m, c.id, c.pw);
        for (const char* n : {"t1", "CDDLoanMnu", "CDDPaymentMnu", "LoanThresholdMnu", "PaymentThresholdMnu"})
            EXPECT_EQ(m.menuVisible(QString::fromLatin1(n)), c.cdd) << c.id << c.comp << n;
        EXPECT_EQ(m.menuVisible(QStringLiteral("AMLADescMnu")), c.amlaDesc) << c.id;
        // The login company's AML/CFT values are loaded for the screens.
        EXPECT_EQ(CompanyAMLACompCode, QString::fromLatin1(c.comp)) << c.id;
        EXPECT_EQ(CompanyAMLAOn, QString::fromLatin1(c.comp) == QLatin1String("BR")) << c.id;
    }
    {   // Sign-out clears the values; every sign-in loads its own, the built-in administrator's too.
        MenuFlags m;
        signIn(m, "CLERK1", "pw1"); // at BR, on
        EXPECT_TRUE(CompanyAMLAOn);
        SignOutMenus(m);
        EXPECT_FALSE(CompanyAMLAOn);
        EXPECT_TRUE(CompanyAMLACompCode.isEmpty());
        // Puts BR's values in place first, so the empty ones below can only come from the
        // administrator's sign-in, which has no company.
        LoadCompanyAMLA(QStringLiteral("BR")); // left over from a screen
        signIn(m, "SYSADMIN", "sysadmin");
        EXPECT_FALSE(CompanyAMLAOn);
        EXPECT_TRUE(CompanyAMLACompCode.isEmpty());
    }
    MenuFlags m;
    Sys.DataExportFlag = true;
    Sys.PaymentReader = false;
    // Written in small letters to show that the maintenance user is matched without regard to
    // case. The settings are made before signing in, because the menus are worked out at that
    // point.
    SetInstallSetting(QStringLiteral("MaintenanceUserID"), QStringLiteral("mgr1"));
    signIn(m, "MGR1", "pw3");
    EXPECT_TRUE(m.menuVisible(QStringLiteral("DataExportMnu")));
    EXPECT_FALSE(m.menuVisible(QStringLiteral("PaymentReaderMnu")));
    EXPECT_TRUE(m.menuVisible(QStringLiteral("LinkDBMnu")));
    // The program for this item does not exist in the temporary program folder yet; the file made
    // next is what brings the item up.
    EXPECT_FALSE(m.menuVisible(QStringLiteral("DailyBatchMnu")));
    QDir().mkpath(home_ + QStringLiteral("/DailyBatch"));
    QFile prog(home_ + QStringLiteral("/DailyBatch/DailyBatch.exe"));
    ASSERT_TRUE(prog.open(QIODevice::WriteOnly));
    prog.write("#!/bin/sh\n");
    prog.close();
    // On Unix systems the name alone does not make a file a program, so the execute permission is
    // added.
    prog.setPermissions(prog.permissions() | QFileDevice::ExeOwner);
    Sys.DataExportFlag = false;
    Sys.PaymentReader = true;
    // Each switch is now the other way round and the user is not the maintenance user, so each of
    // the four items must change compared with MGR1.
    signIn(m, "CLERK1", "pw1");
    EXPECT_FALSE(m.menuVisible(QStringLiteral("DataExportMnu")));
    EXPECT_TRUE(m.menuVisible(QStringLiteral("PaymentReaderMnu")));
    EXPECT_FALSE(m.menuVisible(QStringLiteral("LinkDBMnu")));
    EXPECT_TRUE(m.menuVisible(QStringLiteral("DailyBatchMnu")));
}

// Both checks work on whoever CurrentUserID names, so the test sets it by hand and needs no
// sign-in. CheckOwnPassword takes the digest, not the typed text.
TEST_F(MenuRightsTest, OwnPasswordAndRightsColumns)
{
    CurrentUserID = QStringLiteral("CLERK1");
    EXPECT_TRUE(CheckOwnPassword(PasswordDigest(QStringLiteral("pw1"))));
    EXPECT_FALSE(CheckOwnPassword(PasswordDigest(QStringLiteral("pw2"))));
    // An empty digest must never count as a match.
    EXPECT_FALSE(CheckOwnPassword(QString()));
    EXPECT_TRUE(CheckUserAccess(QStringLiteral("AccessLoan")));
    EXPECT_FALSE(CheckUserAccess(QStringLiteral("AccessPayment")));
    // UserDept is a real column of UserMast and holds the password digest. Accepting a name
    // because the table has such a column is therefore not enough; it has to be one of the rights
    // columns.
    EXPECT_FALSE(CheckUserAccess(QStringLiteral("UserDept")));                       // not a rights column
    EXPECT_FALSE(CheckUserAccess(QStringLiteral("1 as Rst FROM UserMast --")));      // never put into SQL
    CurrentUserID = QStringLiteral("clerk1");
    EXPECT_TRUE(CheckOwnPassword(PasswordDigest(QStringLiteral("pw1"))));
    EXPECT_TRUE(CheckUserAccess(QStringLiteral("AccessLoan")));
    CurrentUserID = QStringLiteral("SYSADMIN");
    // The built-in administrator has no record in UserMast, so there is neither a rights column to
    // read nor a stored password to compare.
    EXPECT_FALSE(CheckUserAccess(QStringLiteral("AccessLoan")));
    EXPECT_FALSE(CheckOwnPassword(PasswordDigest(QStringLiteral("sysadmin"))));
}

// A co-signer must be a stored user of at least Manager level, give the right password and be
// someone other than the signed-in user.
TEST_F(MenuRightsTest, CoSignature)
{
    addUser(QStringLiteral("O'NEIL"), QStringLiteral("Manager"), QStringLiteral("q"), QStringLiteral("HQ"));
    CurrentUserID = QStringLiteral("CLERK1");
    // Names what is being approved; it ends up in the log line checked below.
    ActionTitle = QStringLiteral("Edit Payment");
    // SUP1 and CLERK1 fail on their level although their passwords are right, and SYSADMIN fails
    // because the built-in administrator is not a stored user. The pair O'NEIL and ONEIL shows
    // that the quote is kept as part of the ID.
    struct Case { const char* id; const char* pw; bool approved; } cases[] = {
        {"MGR1", "pw3", true}, {"ADM1", "pw4", true}, {"SUP1", "pw2", false}, {"CLERK1", "pw1", false},
        {"MGR1", "PW3", false}, {"NOBODY", "pw3", false}, {"SYSADMIN", "sysadmin", false},
        {"O'NEIL", "q", true}, {"ONEIL", "q", false}, {"mgr1", "pw3", true},
    };
    for (const auto& c : cases) {
        clearFailures();
        EXPECT_EQ(CoSignerApproved(QString::fromLatin1(c.id), QString::fromLatin1(c.pw)), c.approved) << c.id;
    }
    CurrentUserID = QStringLiteral("MGR1"); // nobody co-signs for themself
    // The ID is typed in small letters on purpose: comparing it exactly with MGR1 would let the
    // user approve their own action.
    EXPECT_FALSE(CoSignerApproved(QStringLiteral("mgr1"), QStringLiteral("pw3")));
    EXPECT_TRUE(CoSignerApproved(QStringLiteral("ADM1"), QStringLiteral("pw4")));
    QFile log(DayLogPath(QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The signed-in user stands in brackets and the approver follows in the stored spelling, so a
    // log line names both people.
    EXPECT_TRUE(text.contains(QStringLiteral("[CLERK1] Co-signed by MGR1 for Edit Payment")));
    EXPECT_TRUE(text.contains(QStringLiteral("[MGR1] Co-signed by ADM1")));
    EXPECT_FALSE(text.contains(QStringLiteral("pw3")));
}

// Co-signing follows the same waiting rule as sign-in but keeps a count of its own, so failures
// here do not lock the manager out of signing in.
TEST_F(MenuRightsTest, RepeatedCoSignatureFailuresWait)
{
    CurrentUserID = QStringLiteral("CLERK1");
    QString refusal;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(CoSignerApproved(QStringLiteral("MGR1"), QStringLiteral("guess"), &refusal));
        // The text is filled only for a wait. After a plain refusal it stays empty, and the caller
        // has to supply its own message.
        EXPECT_TRUE(refusal.isEmpty());
    }
    EXPECT_FALSE(CoSignerApproved(QStringLiteral("mgr1"), QStringLiteral("pw3"), &refusal)); // not checked while waiting
    EXPECT_EQ(refusal, QStringLiteral("Too many failed tries, please try again in 1 second"));
    EXPECT_EQ(FailedAttempts(AttemptKind::CoSign, QStringLiteral("MGR1")), 3);
    EXPECT_EQ(FailedAttempts(AttemptKind::SignIn, QStringLiteral("MGR1")), 0); // sign-in is counted apart
    EXPECT_TRUE(CoSignerApproved(QStringLiteral("ADM1"), QStringLiteral("pw4"), &refusal));
    tick(1000);
    // After exactly 1000 ms the password is checked again. The text last checked was the wait
    // message, so finding it empty now shows that an approval clears it.
    EXPECT_TRUE(CoSignerApproved(QStringLiteral("MGR1"), QStringLiteral("pw3"), &refusal));
    EXPECT_TRUE(refusal.isEmpty());
    EXPECT_EQ(FailedAttempts(AttemptKind::CoSign, QStringLiteral("MGR1")), 0);
}

// Each row gets one check further than the row before: current password, new one, confirmation,
// then equality. Letter case counts in the comparison, and a new password equal to the current one
// is accepted.
TEST_F(MenuRightsTest, PasswordEntryChecksInOrder)
{
    struct Case { const char* cur; const char* fresh; const char* confirm; PasswordEntry r; } cases[] = {
        {"", "", "", PasswordEntry::CurrentEmpty}, {"a", "", "", PasswordEntry::NewEmpty}, {"a", "b", "", PasswordEntry::ConfirmEmpty},
        {"a", "b", "B", PasswordEntry::Mismatch}, {"a", "a", "a", PasswordEntry::Ok},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPasswordEntries(QString::fromLatin1(c.cur), QString::fromLatin1(c.fresh), QString::fromLatin1(c.confirm)), c.r);
}

class UserMaintTest : public UsersTest {};

// Takes one user through creation, sign-in, editing and removal. The steps share the same record,
// so they cannot be reordered.
TEST_F(UserMaintTest, SaveLoadAndRemove)
{
    CurrentUserID = QStringLiteral("ADM1");
    CurrentUserLevel = 4;
    UserRecord u;
    u.userId = QStringLiteral("NEW1");
    u.userName = QStringLiteral("New User");
    u.compCode = QStringLiteral("HQ");
    u.userLevel = QStringLiteral("Supervisor");
    u.companies = {QStringLiteral("HQ"), QStringLiteral("BR")};
    u.allowDelete = true;
    u.timeFrom = QStringLiteral("08:00");
    u.timeTo = QStringLiteral("18:00");
    // One grant is listed twice on purpose; it must be stored once, as the record read back below
    // shows.
    u.grants = {QStringLiteral("NewCustMnu"), QStringLiteral("PayRptMnu"), QStringLiteral("NewCustMnu")};
    EXPECT_EQ(CheckUserRecord(u, true, QString(), QString()), QStringLiteral("Password is require"));
    EXPECT_EQ(CheckUserRecord(u, true, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("Password mismatch"));
    // An empty answer means no objection. The check itself stores nothing; saving is a separate
    // call.
    ASSERT_EQ(CheckUserRecord(u, true, QStringLiteral("s3"), QStringLiteral("s3")), QString());
    QString err;
    ASSERT_TRUE(SaveUserRecord(u, true, QStringLiteral("s3"), &err)) << err.toStdString();
    EXPECT_FALSE(SaveUserRecord(u, true, QStringLiteral("s3"), &err)); // already there
    UserRecord back;
    ASSERT_TRUE(LoadUserRecord(QStringLiteral("NEW1"), &back));
    EXPECT_EQ(back.companies, u.companies);
    EXPECT_EQ(back.grants, (QStringList{QStringLiteral("NewCustMnu"), QStringLiteral("PayRptMnu")}));
    EXPECT_TRUE(back.allowDelete);
    EXPECT_FALSE(back.allowEdit);
    EXPECT_EQ(back.timeFrom, QStringLiteral("08:00"));
    // The saved user signs in with the new password within the window and gets the grants.
    at(9, 0);
    ASSERT_EQ(SignIn(QStringLiteral("NEW1"), QStringLiteral("s3")).outcome, SignInOutcome::Ok);
    MenuFlags m;
    // AfterSignIn alone is enough to give the user the granted items; ShowMenusBySignIn is not
    // needed for them.
    AfterSignIn(m, QString());
    EXPECT_TRUE(m.menuVisible(QStringLiteral("NewCustMnu")));
    EXPECT_FALSE(m.menuVisible(QStringLiteral("EditCustMnu")));
    // Edit: grants replaced, password kept when none is typed.
    CurrentUserID = QStringLiteral("ADM1");
    // The sign-in above made NEW1, a Supervisor at level 2, the current user, so the maintaining
    // user has to be set again before editing.
    CurrentUserLevel = 4;
    back.grants = {QStringLiteral("EditCustMnu")};
    // A save replaces only grants among the choices offered. With every grantable item listed
    // here, the two old grants are dropped and only the new one remains.
    back.grantChoices = GrantedMenuItems();
    ASSERT_TRUE(SaveUserRecord(back, false, QString(), &err)) << err.toStdString();
    ASSERT_TRUE(LoadUserRecord(QStringLiteral("NEW1"), &back));
    EXPECT_EQ(back.grants, QStringList{QStringLiteral("EditCustMnu")});
    QString digest;
    ASSERT_TRUE(ReadUserDigest(QStringLiteral("NEW1"), &digest));
    // The edit was saved with an empty password, which means keep the present one; the digest must
    // still be that of "s3".
    EXPECT_EQ(digest, PasswordDigest(QStringLiteral("s3")));
    // Levels above one's own and removing oneself are refused.
    CurrentUserLevel = 2;
    // At level 2 the current user may not give Admin, which is level 4. This goes no further than
    // the check, so the stored record stays a Supervisor.
    back.userLevel = QStringLiteral("Admin");
    EXPECT_FALSE(CheckUserRecord(back, false, QString(), QString()).isEmpty());
    EXPECT_FALSE(DeleteUserRecord(QStringLiteral("ADM1"), &err));
    ASSERT_TRUE(DeleteUserRecord(QStringLiteral("NEW1"), &err)) << err.toStdString();
    EXPECT_FALSE(LoadUserRecord(QStringLiteral("NEW1"), &back));
    // The grants must go with the user, or a later user created under the same ID would inherit
    // them.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM UserAccess WHERE UserID = 'NEW1'")), QStringLiteral("0"));
}

// The level rule looks at two levels: the one stored for the user and the one about to be given.
// Neither may be above the level of the person making the change, while an equal level is allowed.
TEST_F(UserMaintTest, LevelRuleHoldsInTheRules)
{
    // The column newLevel is null for removals, and an empty refusal means that the action must
    // succeed.
    struct Case { int myLevel; const char* target; const char* newLevel; bool remove; const char* refusal; } cases[] = {
        {2, "ADM1", "Clerk", false, "You cannot change a user of a higher level"},     // a Supervisor demotes an Admin
        {2, "ADM1", nullptr, true, "You cannot remove a user of a higher level"},
        {2, "MGR1", "Supervisor", false, "You cannot change a user of a higher level"},
        {2, "CLERK1", "Manager", false, "You cannot give a level above your own"},
        {2, "CLERK1", "Supervisor", false, ""},                                        // up to one's own level
        {2, "SUP1", "Clerk", false, ""},                                               // the same level
        {3, "SUP1", nullptr, true, ""},
        {5, "ADM1", nullptr, true, ""},                                                // the built-in administrator
    };
    for (const auto& c : cases) {
        // This ID belongs to no stored user, so the ban on removing oneself cannot interfere and
        // only the level decides.
        CurrentUserID = QStringLiteral("SOMEONE");
        CurrentUserLevel = c.myLevel;
        const QString id = QString::fromLatin1(c.target);
        UserRecord u;
        ASSERT_TRUE(LoadUserRecord(id, &u)) << c.target;
        const QString before = u.userLevel;
        QString err;
        bool ok = false;
        if (c.remove) {
            // The refusal is asked for directly and then met again in the action itself, so a
            // caller that skips the question is still stopped.
            EXPECT_EQ(UserRemovalRefusal(id), QString::fromLatin1(c.refusal)) << c.target;
            ok = DeleteUserRecord(id, &err);
        } else {
            // From here on the record carries the new level. In the first row it says Clerk, yet
            // the save is refused, so the rule has to look up the stored level of ADM1.
            u.userLevel = QString::fromLatin1(c.newLevel);
            EXPECT_EQ(UserLevelRefusal(u, false), QString::fromLatin1(c.refusal)) << c.target << c.newLevel;
            ok = SaveUserRecord(u, false, QString(), &err);
        }
        EXPECT_EQ(ok, !*c.refusal) << c.target << " " << err.toStdString();
        if (*c.refusal) {
            EXPECT_EQ(err, QString::fromLatin1(c.refusal));
            UserRecord after;
            ASSERT_TRUE(LoadUserRecord(id, &after)) << c.target; // nothing changed
            EXPECT_EQ(after.userLevel, before);
        }
        // Puts the user back so that the rows stay independent: SUP1 is made a Clerk in one row
        // and must be a Supervisor again when the next one removes it.
        if (ok && c.remove) addUser(id, before, QStringLiteral("x"), QStringLiteral("HQ"));
        if (ok && !c.remove) Exec(QStringLiteral("UPDATE UserMast SET UserLevel = ? WHERE UserID = ?"), {before, id});
    }
    // A new user above one's own level.
    CurrentUserLevel = 2;
    UserRecord n;
    n.userId = QStringLiteral("NEW2");
    n.userLevel = QStringLiteral("Admin");
    QString err;
    // A new user has no stored level, so the level being given decides alone: Admin is 4 and the
    // current user has 2.
    EXPECT_FALSE(SaveUserRecord(n, true, QStringLiteral("x"), &err));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM UserMast WHERE UserID = 'NEW2'")), QStringLiteral("0"));
}

// Someone may save a user while seeing only some of the grants. Grants outside the offered choices
// must survive, or saving would silently take them away.
TEST_F(UserMaintTest, GrantsTheSaverDidNotSeeStay)
{
    CurrentUserID = QStringLiteral("ADM1");
    CurrentUserLevel = 4;
    for (const char* g : {"NewCustMnu", "CompCatMnu", "GoldTypeMnu"}) grant(QStringLiteral("CLERK1"), QString::fromLatin1(g));
    UserRecord u;
    ASSERT_TRUE(LoadUserRecord(QStringLiteral("clerk1"), &u));
    u.grantChoices = {QStringLiteral("NewCustMnu"), QStringLiteral("EditCustMnu")}; // what the screen listed
    u.grants = {QStringLiteral("EditCustMnu")};
    QString err;
    ASSERT_TRUE(SaveUserRecord(u, false, QString(), &err)) << err.toStdString();
    UserRecord back;
    ASSERT_TRUE(LoadUserRecord(QStringLiteral("CLERK1"), &back));
    // NewCustMnu was offered and left out, so it is gone; EditCustMnu was chosen, so it is added;
    // CompCatMnu and GoldTypeMnu were not offered and stay. The list is expected in name order.
    EXPECT_EQ(back.grants, (QStringList{QStringLiteral("CompCatMnu"), QStringLiteral("EditCustMnu"), QStringLiteral("GoldTypeMnu")}));
}

TEST_F(UserMaintTest, UserIdsCompareWithoutLetterCase)
{
    CurrentUserID = QStringLiteral("ADM1");
    CurrentUserLevel = 4;
    UserRecord u;
    ASSERT_TRUE(LoadUserRecord(QStringLiteral("clerk1"), &u));
    // Loading by another spelling still gives the stored ID, so a later save writes to the same
    // user.
    EXPECT_EQ(u.userId, QStringLiteral("CLERK1"));
    QString err;
    // The second ID has no stored record, yet it counts as taken because it belongs to the
    // built-in administrator.
    for (const char* id : {"clerk1", "sysadmin"}) {
        UserRecord n = u;
        n.userId = QString::fromLatin1(id);
        EXPECT_FALSE(SaveUserRecord(n, true, QStringLiteral("x"), &err)) << id;
        EXPECT_EQ(err, QStringLiteral("User ID already exist")) << id;
    }
    EXPECT_EQ(UserRemovalRefusal(QStringLiteral("adm1")), QStringLiteral("The signed-in user cannot be removed"));
    // The function takes the typed password and stores its digest, as reading it back under a
    // third spelling shows.
    ASSERT_TRUE(StoreUserDigest(QStringLiteral("clerk1"), QStringLiteral("fresh"), &err)) << err.toStdString();
    QString digest;
    ASSERT_TRUE(ReadUserDigest(QStringLiteral("Clerk1"), &digest));
    EXPECT_EQ(digest, PasswordDigest(QStringLiteral("fresh")));
    ASSERT_TRUE(DeleteUserRecord(QStringLiteral("sup1"), &err)) << err.toStdString();
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM UserMast WHERE UserID = 'SUP1'")), QStringLiteral("0"));
}

// A user ID made to break out of a quoted literal is only data. On PostgreSQL the server
// reads backslashes in literals as escapes (as some servers do), where a quoted value
// would no longer be one literal.
TEST_F(UserMaintTest, QuotesInAUserIdAreData)
{
    // Changes the setting for this connection and puts it back when the test ends, even when an
    // assertion returns early. On SQLite it does nothing.
    struct BackslashEscapes {
        bool on = CurrentTestBackend() == TestBackend::PostgreSQL;
        BackslashEscapes() { if (on) Exec(QStringLiteral("SET standard_conforming_strings = off")); }
        ~BackslashEscapes()
        {
            // An exception leaving a destructor would normally end the whole test program, so a
            // failed reset is swallowed.
            try {
                if (on) Exec(QStringLiteral("SET standard_conforming_strings = on"));
            } catch (const DbError&) {
            }
        }
    } escapes;
    // The text is \' OR 1=1 --. If the quote were merely doubled, a server that reads backslashes
    // as escapes would take the backslash and first quote as one character, end the literal at the
    // second quote and run the rest as SQL.
    const QString id = QStringLiteral("\\' OR 1=1 --");
    addUser(id, QStringLiteral("Manager"), QStringLiteral("q"), QStringLiteral("HQ"));
    grant(id, QStringLiteral("NewCustMnu"));
    auto digestOf = [](const char* user) {
        return QueryValue(QStringLiteral("SELECT UserDept FROM UserMast WHERE UserID = ?"), {QString::fromLatin1(user)});
    };
    const QString clerkDigest = digestOf("CLERK1");

    // This is CLERK1's password. If the condition in the ID took effect, CLERK1's row could match
    // as well and the sign-in might succeed.
    EXPECT_EQ(SignIn(id, QStringLiteral("pw1")).outcome, SignInOutcome::WrongCredentials);
    clearFailures();
    ASSERT_EQ(SignIn(id, QStringLiteral("q")).outcome, SignInOutcome::Ok);
    EXPECT_EQ(CurrentUserID, id);
    MenuFlags m;
    AfterSignIn(m, QString());
    EXPECT_TRUE(m.menuVisible(QStringLiteral("NewCustMnu")));
    EXPECT_TRUE(CheckOwnPassword(PasswordDigest(QStringLiteral("q"))));
    EXPECT_TRUE(CheckUserAccess(QStringLiteral("AccessLoan")));
    QString err;
    ASSERT_TRUE(StoreUserDigest(id, QStringLiteral("q2"), &err)) << err.toStdString();
    EXPECT_EQ(digestOf("CLERK1"), clerkDigest); // no other row changed
    // Exactly one row may hold the new digest; an update whose condition had widened would have
    // given it to all users.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM UserMast WHERE UserDept = ?"), {PasswordDigest(QStringLiteral("q2"))}),
              QStringLiteral("1"));

    CurrentUserID = QStringLiteral("CLERK1");
    EXPECT_TRUE(CoSignerApproved(id, QStringLiteral("q2")));
    // Without the backslash this is a different ID that no user has, so it must be refused
    // although the password belongs to a real manager.
    EXPECT_FALSE(CoSignerApproved(QStringLiteral("' OR 1=1 --"), QStringLiteral("q2")));

    CurrentUserID = QStringLiteral("ADM1");
    CurrentUserLevel = 4;
    UserRecord u;
    ASSERT_TRUE(LoadUserRecord(id, &u));
    u.userName = QStringLiteral("Renamed");
    u.grantChoices = GrantedMenuItems();
    // All grantable items were offered and none is chosen, so this save also deletes grants by
    // this ID.
    u.grants.clear();
    ASSERT_TRUE(SaveUserRecord(u, false, QString(), &err)) << err.toStdString();
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM UserMast WHERE UserName = 'Renamed'")), QStringLiteral("1"));
    ASSERT_TRUE(DeleteUserRecord(id, &err)) << err.toStdString();
    // Five users were stored, so four must be left; a delete whose condition had widened would
    // have emptied the table.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM UserMast")), QStringLiteral("4"));
}

