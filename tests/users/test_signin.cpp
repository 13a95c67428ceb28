#include "usersfixture.h"
#include "aml/amla.h"
#include "core/logs.h"
#include "core/settings.h"
#include "shell/menus.h"
#include "support/responder.h"
#include "users/rights.h"
#include "users/signin.h"
#include "users/usermaint.h"
#include <QDir>
#include <QFile>
#include <QSet>

TEST(UserDigest, KnownVectors)
{
    struct Case { const char* text; const char* digest; } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"password", "5F4DCC3B5AA765D61D8327DEB882CF99"},
    };
    for (const auto& c : cases) EXPECT_EQ(PasswordDigest(QString::fromLatin1(c.text)), QString::fromLatin1(c.digest)) << c.text;
    EXPECT_NE(PasswordDigest(QStringLiteral("Password")), PasswordDigest(QStringLiteral("password")));
}

TEST(UserTimeWindow, Cases)
{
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
    EXPECT_EQ(CompanyListFromGcc2(QStringLiteral("HQ\r\nBR\n\n KL ")), QStringLiteral("\"HQ\",\"BR\",\"KL\""));
    EXPECT_EQ(CompanyListFromGcc2(QString()), QString());
    EXPECT_EQ(UserLevelNumber(QStringLiteral("Manager")), 3);
    EXPECT_EQ(UserLevelNumber(QStringLiteral("Boss")), 0);
}

class SignInTest : public UsersTest {};

TEST_F(SignInTest, OutcomesAndState)
{
    addUser(QStringLiteral("DAY1"), QStringLiteral("Clerk"), QStringLiteral("d"), QStringLiteral("BR"), QStringLiteral("09:00"),
            QStringLiteral("17:00"), QStringLiteral("BR\nHQ"));
    addUser(QStringLiteral("ODD1"), QStringLiteral("Boss"), QStringLiteral("o"), QStringLiteral("HQ"));
    QList<int> waits;
    SetSignInSleeper([&](int ms) { waits << ms; });
    struct Case { const char* id; const char* pw; int h; SignInOutcome outcome; int level; } cases[] = {
        {"CLERK1", "pw1", 12, SignInOutcome::Ok, 1},
        {"MGR1", "pw3", 12, SignInOutcome::Ok, 3},
        {"CLERK1", "PW1", 12, SignInOutcome::WrongCredentials, 0},
        {"NOBODY", "pw1", 12, SignInOutcome::WrongCredentials, 0},
        {"", "pw1", 12, SignInOutcome::MissingUserID, 0},
        {"CLERK1", "", 12, SignInOutcome::MissingPassword, 0},
        {"DAY1", "d", 10, SignInOutcome::Ok, 1},
        {"DAY1", "d", 18, SignInOutcome::OutsideTimeWindow, 0},
        {"ODD1", "o", 12, SignInOutcome::UnknownLevel, 0},
        {"SYSADMIN", "sysadmin", 3, SignInOutcome::Ok, 5},
        {"sysadmin", "sysadmin", 3, SignInOutcome::WrongCredentials, 0}, // the built-in ID is exact
        {"SYSADMIN", "SYSADMIN", 3, SignInOutcome::WrongCredentials, 0},
    };
    for (const auto& c : cases) {
        ResetSignInFailures();
        at(c.h, 0);
        CurrentUserID = QStringLiteral("STALE");
        UserAllowEdit = true;
        const SignInResult r = SignIn(QString::fromLatin1(c.id), QString::fromLatin1(c.pw));
        EXPECT_EQ(r.outcome, c.outcome) << c.id << "/" << c.pw;
        EXPECT_EQ(CurrentUserLevel, c.level) << c.id;
        if (c.outcome == SignInOutcome::Ok) {
            EXPECT_EQ(CurrentUserID, QString::fromLatin1(c.id));
            EXPECT_TRUE(r.message.isEmpty());
        } else {
            EXPECT_TRUE(CurrentUserID.isEmpty()) << c.id; // a failed sign-in clears the state
            EXPECT_FALSE(UserAllowEdit);
            EXPECT_FALSE(r.message.isEmpty());
        }
    }
    // The state of a user from UserMast.
    ResetSignInFailures();
    at(10, 0);
    ASSERT_EQ(SignIn(QStringLiteral("DAY1"), QStringLiteral("d")).outcome, SignInOutcome::Ok);
    EXPECT_EQ(CurrentCompCode, QStringLiteral("BR"));
    EXPECT_EQ(UserCompanyList, QStringLiteral("\"BR\",\"HQ\""));
    EXPECT_TRUE(UserAllowEdit);
    EXPECT_FALSE(UserAllowDelete);
    // The built-in administrator.
    ASSERT_EQ(SignIn(QStringLiteral("SYSADMIN"), QStringLiteral("sysadmin")).outcome, SignInOutcome::Ok);
    EXPECT_TRUE(CurrentCompCode.isEmpty());
    EXPECT_TRUE(UserCompanyList.isEmpty());
    SetSignInSleeper(nullptr);
}

TEST_F(SignInTest, MessagesFollowTheLanguage)
{
    ChineseLanguage = true;
    EXPECT_EQ(SignIn(QString(), QStringLiteral("x")).message, QStringLiteral("需要用户"));
    EXPECT_EQ(SignIn(QStringLiteral("x"), QString()).message, QStringLiteral("需要密码"));
    ChineseLanguage = false;
    EXPECT_EQ(SignIn(QString(), QStringLiteral("x")).message, QStringLiteral("User ID is require"));
}

TEST_F(SignInTest, RepeatedFailuresWaitLonger)
{
    QList<int> waits;
    SetSignInSleeper([&](int ms) { waits << ms; });
    ResetSignInFailures();
    for (int i = 0; i < 4; ++i) SignIn(QStringLiteral("CLERK1"), QStringLiteral("bad"));
    EXPECT_EQ(waits, (QList<int>{500, 1000, 2000}));
    EXPECT_EQ(SignInFailures(), 4);
    waits.clear();
    EXPECT_EQ(SignIn(QStringLiteral("CLERK1"), QStringLiteral("pw1")).outcome, SignInOutcome::Ok); // waits, then succeeds
    EXPECT_EQ(waits, QList<int>{4000});
    EXPECT_EQ(SignInFailures(), 0);
    waits.clear();
    SignIn(QStringLiteral("CLERK1"), QStringLiteral("pw1"));
    EXPECT_TRUE(waits.isEmpty());
    EXPECT_EQ(SignInDelayMs(40), SignInDelayMs(6)); // capped
    SetSignInSleeper(nullptr);
}

TEST_F(SignInTest, SuccessStepWritesLogAndAudit)
{
    Sys.TransLogs = true;
    SetSignInSleeper(nullptr);
    ResetSignInFailures();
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
    const Recordset rs = OpenQuery(QStringLiteral("SELECT UserID, Type, TrxID FROM TransLogs"), {}, ConnName::Audit);
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, QStringLiteral("UserID")), QStringLiteral("MGR1"));
    EXPECT_EQ(rs.text(0, QStringLiteral("Type")), QStringLiteral("Login"));
}

// The built-in administrator's set and the grants.
class MenuRightsTest : public UsersTest {
protected:
    void signIn(MenuFlags& m, const char* id, const char* pw)
    {
        ResetSignInFailures();
        ASSERT_EQ(SignIn(QString::fromLatin1(id), QString::fromLatin1(pw)).outcome, SignInOutcome::Ok) << id;
        AfterSignIn(m, QString());
        ShowMenusBySignIn(m);
    }
};

TEST_F(MenuRightsTest, TheSetsHaveTheirSizes)
{
    const QStringList set = AllMenusSet();
    EXPECT_EQ(set.size(), 114);
    EXPECT_EQ(QSet<QString>(set.begin(), set.end()).size(), 114);
    for (const QString& n : set) EXPECT_NE(FindMenuItem(n), nullptr) << n.toStdString();
    const QStringList granted = GrantedMenuItems();
    for (const QString& n : granted) EXPECT_NE(FindMenuItem(n), nullptr) << n.toStdString();
    int fromSet = 0;
    for (const QString& n : granted) fromSet += set.contains(n) ? 1 : 0;
    EXPECT_EQ(fromSet, 106);
    MenuFlags start;
    int hidden = 0;
    for (const QString& n : set) hidden += start.menuVisible(n) ? 0 : 1;
    EXPECT_EQ(hidden, 15);
}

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

TEST_F(MenuRightsTest, EarlierSignInLeavesItsMarkOnTheBuiltInSet)
{
    MenuFlags m;
    grant(QStringLiteral("CLERK1"), QStringLiteral("NewCustMnu"));
    signIn(m, "CLERK1", "pw1");
    EXPECT_TRUE(m.menuVisible(QStringLiteral("NewCustMnu")));
    EXPECT_FALSE(m.menuVisible(QStringLiteral("EditCustMnu")));
    EXPECT_FALSE(m.menuVisible(QStringLiteral("LastReceiptNo")));
    EXPECT_TRUE(m.menuVisible(QStringLiteral("CustomerMnu"))); // the top menus follow the sign-in state
    SignOutMenus(m);
    signIn(m, "SYSADMIN", "sysadmin");
    EXPECT_FALSE(m.menuVisible(QStringLiteral("LastReceiptNo")));
    EXPECT_TRUE(m.menuVisible(QStringLiteral("EditCustMnu")));
}

TEST_F(MenuRightsTest, BuiltInSignOutHidesItsOwnItems)
{
    MenuFlags m;
    signIn(m, "SYSADMIN", "sysadmin");
    SignOutMenus(m);
    EXPECT_TRUE(CurrentUserID.isEmpty());
    EXPECT_EQ(CurrentUserLevel, 0);
    EXPECT_TRUE(m.menuVisible(SignedOutTopMenu));
    for (const QString& n : SignedInTopMenus()) EXPECT_FALSE(m.menuVisible(n)) << n.toStdString();
    grant(QStringLiteral("ADM1"), QStringLiteral("CustInq")); // no grant shows them
    signIn(m, "ADM1", "pw4");
    for (const QString& n : AdminOnlyMenus()) EXPECT_FALSE(m.menuVisible(n)) << n.toStdString();
}

TEST_F(MenuRightsTest, CaseOfTheBuiltInIdMatters)
{
    addUser(QStringLiteral("sysadmin"), QStringLiteral("Admin"), QStringLiteral("x"), QStringLiteral("HQ"));
    MenuFlags m;
    signIn(m, "sysadmin", "x");
    EXPECT_EQ(CurrentUserLevel, 4);
    EXPECT_FALSE(m.menuVisible(QStringLiteral("AreaCodeMnu")));
    EXPECT_FALSE(m.menuVisible(QStringLiteral("NewCustMnu")));
}

TEST_F(MenuRightsTest, RuleBasedItems)
{
    struct Case { const char* id; const char* pw; const char* comp; bool cdd; bool amlaDesc; } cases[] = {
        {"CLERK1", "pw1", "HQ", false, false},  // company AML/CFT off, below Manager
        {"CLERK1", "pw1", "BR", true, false},   // company AML/CFT on
        {"MGR1", "pw3", "HQ", true, true},      // Manager level
    };
    for (const auto& c : cases) {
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
    {   // The built-in administrator's sign-in loads none.
        ResetCompanyAMLA();
        MenuFlags m;
        signIn(m, "SYSADMIN", "sysadmin");
        EXPECT_TRUE(CompanyAMLACompCode.isEmpty());
    }
    MenuFlags m;
    Sys.DataExportFlag = true;
    Sys.PaymentReader = false;
    SetInstallSetting(QStringLiteral("MaintenanceUserID"), QStringLiteral("MGR1"));
    signIn(m, "MGR1", "pw3");
    EXPECT_TRUE(m.menuVisible(QStringLiteral("DataExportMnu")));
    EXPECT_FALSE(m.menuVisible(QStringLiteral("PaymentReaderMnu")));
    EXPECT_TRUE(m.menuVisible(QStringLiteral("LinkDBMnu")));
    EXPECT_FALSE(m.menuVisible(QStringLiteral("DailyBatchMnu")));
    QDir().mkpath(home_ + QStringLiteral("/DailyBatch"));
    QFile prog(home_ + QStringLiteral("/DailyBatch/DailyBatch.exe"));
    ASSERT_TRUE(prog.open(QIODevice::WriteOnly));
    prog.write("#!/bin/sh\n");
    prog.close();
    prog.setPermissions(prog.permissions() | QFileDevice::ExeOwner);
    Sys.DataExportFlag = false;
    Sys.PaymentReader = true;
    signIn(m, "CLERK1", "pw1");
    EXPECT_FALSE(m.menuVisible(QStringLiteral("DataExportMnu")));
    EXPECT_TRUE(m.menuVisible(QStringLiteral("PaymentReaderMnu")));
    EXPECT_FALSE(m.menuVisible(QStringLiteral("LinkDBMnu")));
    EXPECT_TRUE(m.menuVisible(QStringLiteral("DailyBatchMnu")));
}

TEST_F(MenuRightsTest, OwnPasswordAndRightsColumns)
{
    CurrentUserID = QStringLiteral("CLERK1");
    EXPECT_TRUE(CheckOwnPassword(PasswordDigest(QStringLiteral("pw1"))));
    EXPECT_FALSE(CheckOwnPassword(PasswordDigest(QStringLiteral("pw2"))));
    EXPECT_FALSE(CheckOwnPassword(QString()));
    EXPECT_TRUE(CheckUserAccess(QStringLiteral("AccessLoan")));
    EXPECT_FALSE(CheckUserAccess(QStringLiteral("AccessPayment")));
    EXPECT_FALSE(CheckUserAccess(QStringLiteral("UserDept")));                       // not a rights column
    EXPECT_FALSE(CheckUserAccess(QStringLiteral("1 as Rst FROM UserMast --")));      // never put into SQL
    CurrentUserID = QStringLiteral("SYSADMIN");
    EXPECT_FALSE(CheckUserAccess(QStringLiteral("AccessLoan")));
    EXPECT_FALSE(CheckOwnPassword(PasswordDigest(QStringLiteral("sysadmin"))));
}

TEST_F(MenuRightsTest, CoSignature)
{
    addUser(QStringLiteral("O'NEIL"), QStringLiteral("Manager"), QStringLiteral("q"), QStringLiteral("HQ"));
    CurrentUserID = QStringLiteral("CLERK1");
    ActionTitle = QStringLiteral("Edit Payment");
    struct Case { const char* id; const char* pw; bool approved; } cases[] = {
        {"MGR1", "pw3", true}, {"ADM1", "pw4", true}, {"SUP1", "pw2", false}, {"CLERK1", "pw1", false},
        {"MGR1", "PW3", false}, {"NOBODY", "pw3", false}, {"SYSADMIN", "sysadmin", false},
        {"O'NEIL", "q", true}, {"ONEIL", "q", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoSignerApproved(QString::fromLatin1(c.id), QString::fromLatin1(c.pw)), c.approved) << c.id;
    CurrentUserID = QStringLiteral("MGR1"); // nobody co-signs for themself
    EXPECT_FALSE(CoSignerApproved(QStringLiteral("MGR1"), QStringLiteral("pw3")));
    EXPECT_TRUE(CoSignerApproved(QStringLiteral("ADM1"), QStringLiteral("pw4")));
    QFile log(DayLogPath(QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[CLERK1] Co-signed by MGR1 for Edit Payment")));
    EXPECT_TRUE(text.contains(QStringLiteral("[MGR1] Co-signed by ADM1")));
    EXPECT_FALSE(text.contains(QStringLiteral("pw3")));
}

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
    u.grants = {QStringLiteral("NewCustMnu"), QStringLiteral("PayRptMnu"), QStringLiteral("NewCustMnu")};
    EXPECT_EQ(CheckUserRecord(u, true, QString(), QString()), QStringLiteral("Password is require"));
    EXPECT_EQ(CheckUserRecord(u, true, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("Password mismatch"));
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
    ResetSignInFailures();
    ASSERT_EQ(SignIn(QStringLiteral("NEW1"), QStringLiteral("s3")).outcome, SignInOutcome::Ok);
    MenuFlags m;
    AfterSignIn(m, QString());
    EXPECT_TRUE(m.menuVisible(QStringLiteral("NewCustMnu")));
    EXPECT_FALSE(m.menuVisible(QStringLiteral("EditCustMnu")));
    // Edit: grants replaced, password kept when none is typed.
    CurrentUserID = QStringLiteral("ADM1");
    CurrentUserLevel = 4;
    back.grants = {QStringLiteral("EditCustMnu")};
    ASSERT_TRUE(SaveUserRecord(back, false, QString(), &err)) << err.toStdString();
    ASSERT_TRUE(LoadUserRecord(QStringLiteral("NEW1"), &back));
    EXPECT_EQ(back.grants, QStringList{QStringLiteral("EditCustMnu")});
    QString digest;
    ASSERT_TRUE(ReadUserDigest(QStringLiteral("NEW1"), &digest));
    EXPECT_EQ(digest, PasswordDigest(QStringLiteral("s3")));
    // Levels above one's own and removing oneself are refused.
    CurrentUserLevel = 2;
    back.userLevel = QStringLiteral("Admin");
    EXPECT_FALSE(CheckUserRecord(back, false, QString(), QString()).isEmpty());
    EXPECT_FALSE(DeleteUserRecord(QStringLiteral("ADM1"), &err));
    ASSERT_TRUE(DeleteUserRecord(QStringLiteral("NEW1"), &err)) << err.toStdString();
    EXPECT_FALSE(LoadUserRecord(QStringLiteral("NEW1"), &back));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM UserAccess WHERE UserID = 'NEW1'")), QStringLiteral("0"));
}
