/*
 * Tests the main window and the start of the program: which menus each kind of user sees, what a
 * menu click hands to the screen it opens, and what StartKestrel makes of a program folder.
 * MainWindowTest works on a prepared database and signs in through the real sign-in dialog, filled
 * in by a modal interceptor. StartUpTest builds a folder in a temporary directory, writes its
 * company.ini and starts the program over it. Both rely on process-wide values such as
 * CurrentUserID, ActionTitle, the language and the registered menu actions, so a test that changes
 * one has to put it back.
 */
#include "app/wiring.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "core/ui/openers.h"
#include "core/ui/workstation.h"
#include "core/dbstartup.h"
#include "customers/ui/NewCustFrm.h"
#include "core/settings.h"
#include "lookup/codetables.h"
#include "shell/menus.h"
#include "shell/startup.h"
#include "shell/profile.h"
#include "shell/ui/MainFrm.h"
#include "shell/ui/ShellScreens.h"
#include "shell/ui/kestrelapp.h"
#include "core/language.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "users/password.h"
#include "users/rights.h"
#include "users/signin.h"
#include "users/ui/UserLogin.h"
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QThread>

// Prepares one company, a plain clerk, a clerk flagged for follow-up and a built-in administrator,
// with the server's clock held at a fixed time so that texts showing it can be compared exactly.
class MainWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The actions are registered once per process, not once per test, so an action that a test
        // replaces is not brought back by the next SetUp.
        static bool registered = false;
        if (!registered) { RegisterAllMenuActions(); registered = true; }
        Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, AMLA) VALUES ('HQ', 'Head Office', '0')"));
        addUser("CLERK1", "pw1", 0);
        addUser("FOLLOW1", "pw2", 1);
        // The built-in administrator has no row in UserMast; the sign-in finds the ID and the
        // password digest in the installation settings.
        SetInstallSetting(QStringLiteral("BuiltInAdminID"), QStringLiteral("SYSADMIN"));
        SetInstallSetting(QStringLiteral("BuiltInAdminDigest"), PasswordDigest(QStringLiteral("sysadmin")));
        CompanyName = QStringLiteral("Demo Credit Sdn Bhd");
        InstalledAt = QStringLiteral("Kuala Lumpur");
        Db::setServerNowForTesting(QDateTime(QDate(2024, 7, 1), QTime(14, 5, 9)));
    }
    // The ID serves as the user's name too. The password goes into UserDept as a digest, and the
    // sign-in dialog's password box has that same name.
    void addUser(const char* id, const char* pw, int followUp)
    {
        Exec(QStringLiteral("INSERT INTO UserMast (UserID, UserName, UserDept, CompCode, UserLevel, FollowUpFlag) VALUES (?, ?, ?, 'HQ', 'Clerk', ?)"),
             {QString::fromLatin1(id), QString::fromLatin1(id), PasswordDigest(QString::fromLatin1(pw)), followUp});
    }
    // Answers the sign-in screen with a user ID and password.
    void signInAs(MainFrm& m, const QString& id, const QString& pw)
    {
        // Any dialog other than the sign-in gets nullopt, which leaves it to the interceptor's
        // caller. The click on OK runs the dialog's real check of ID and password, and its own
        // result is handed back, so a refused sign-in stays refused.
        auto old = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
            if (!qobject_cast<UserLogin*>(&d)) return std::nullopt;
            d.findChild<QLineEdit*>(QStringLiteral("UserID"))->setText(id);
            d.findChild<QLineEdit*>(QStringLiteral("UserDept"))->setText(pw);
            d.findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
            return d.result();
        });
        m.showSignIn();
        // The lambda refers to the parameters id and pw, so it must not stay in place after this
        // function returns.
        SetModalInterceptor(old);
    }
};

// Every name a screen opens another screen by is registered by the program's wiring; an
// unregistered name makes the opening button do nothing.
TEST_F(MainWindowTest, EveryScreenOpenedByNameIsRegistered)
{
    // The names are compared letter for letter, so they must stand here exactly as the screens use
    // them, "FolloUpMnu" included.
    for (const char* name : {"BatchListfrm", "Drawdown", "FolloUpMnu", "Invoicefrm", "LoanAppFrm",
                             "LoanLateChargefrm", "NewCustFrm", "NewLoanFrm", "PaymentFrm", "PaymentListFrm",
                             "Settlementfrm", "frmNIC"})
        EXPECT_TRUE(FindMenuAction(QString::fromLatin1(name))) << name;
    // The lookup and STR windows take a request and give back a result.
    EXPECT_TRUE(HasLookupOpener());
    EXPECT_TRUE(HasStrOpener());
}

// The main window takes its screen's working area, whatever size it was designed at.
TEST_F(MainWindowTest, OpensOverTheWholeScreen)
{
    MainFrm m;
    m.show();
    // The final size is known only once the window system has put the window on the screen, so
    // measuring must wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    EXPECT_TRUE(m.isMaximized());
    const QRect room = m.screen()->availableGeometry();
    // Leaves 16 pixels of slack in width and 64 in height: on a working area of 1920 by 1040 the
    // frame must be at least 1904 by 976.
    EXPECT_GE(m.frameGeometry().width(), room.width() - 16);
    EXPECT_GE(m.frameGeometry().height(), room.height() - 64);
    m.close();
}

// Takes one and the same window through nobody signed in, the administrator, and signed out again,
// so that anything left over from one state would show in the next.
TEST_F(MainWindowTest, MenusForNobodyAndAfterSignOut)
{
    MainFrm m;
    ShowMenusBySignIn(m);
    EXPECT_TRUE(m.menuShown(QStringLiteral("System2Mnu")));
    EXPECT_TRUE(m.menuShown(QStringLiteral("UserLoginMnu")));
    for (const QString& n : SignedInTopMenus()) EXPECT_FALSE(m.menuShown(n)) << n.toStdString();
    // The action carries the menu name as its object name, which is how findChild and the table
    // lookup reach the same entry.
    EXPECT_EQ(m.menuAction(QStringLiteral("NewCustMnu"))->objectName(), QStringLiteral("NewCustMnu"));
    // Every item of the table is a menu action of the window.
    for (const MenuItemDef& d : MainMenuItems()) EXPECT_NE(m.menuAction(d.name), nullptr) << d.name.toStdString();

    signInAs(m, QStringLiteral("SYSADMIN"), QStringLiteral("sysadmin"));
    // The level comes from the sign-in itself; no UserMast row gives it.
    EXPECT_EQ(CurrentUserLevel, 5);
    EXPECT_FALSE(m.menuShown(QStringLiteral("System2Mnu")));
    EXPECT_TRUE(m.menuShown(QStringLiteral("SystemMnu")));
    EXPECT_TRUE(m.menuShown(QStringLiteral("UserMnu")));
    EXPECT_TRUE(m.menuVisible(QStringLiteral("NewCustMnu")));
    EXPECT_TRUE(m.menuShown(QStringLiteral("NewCustMnu")));
    EXPECT_TRUE(m.menuShown(QStringLiteral("NewLoanMnu")));
    EXPECT_TRUE(m.menuVisible(QStringLiteral("ExtendLoanMnu")));
    EXPECT_TRUE(m.menuShown(QStringLiteral("ExtendLoanMnu")));
    EXPECT_TRUE(m.menuShown(QStringLiteral("ChangePasswordmnu")));
    EXPECT_TRUE(m.menuVisible(QStringLiteral("CompPro")));

    ScriptedResponder r;
    // Signing out asks first. With No the user stays signed in; with Yes the user's values are
    // emptied and the signed-out menu comes back.
    r.answer(MsgResNo);
    m.runMenuItem(QStringLiteral("UserLogoutMnu"));
    EXPECT_EQ(CurrentUserID, QStringLiteral("SYSADMIN"));
    r.answer(MsgResYes);
    m.runMenuItem(QStringLiteral("UserLogoutMnu"));
    EXPECT_TRUE(CurrentUserID.isEmpty());
    EXPECT_EQ(CurrentUserLevel, 0);
    EXPECT_TRUE(m.menuShown(QStringLiteral("System2Mnu")));
    EXPECT_FALSE(m.menuShown(QStringLiteral("SystemMnu")));
    // Asked entry by entry, because a hidden top menu alone would say nothing about the entries
    // below it.
    for (const QString& n : AdminOnlyMenus()) EXPECT_FALSE(m.menuVisible(n)) << n.toStdString();
    EXPECT_TRUE(m.panelText(2).isEmpty());
}

// Replaces the real screens with a recorder, then clicks each item and compares what the globals
// held while the screen was open.
TEST_F(MainWindowTest, ClickSetsTitleAndHandOverValues)
{
    MainFrm m;
    struct Seen { QString title, handOver, report, caption, panel; } seen;
    // The values are copied while the action runs. Reading them after the click would be too late:
    // HandOverText is empty again by then and the panel shows the application's title.
    auto record = [&] { seen = {ActionTitle, HandOverText, ReportFileName, CodeTableCaption, m.panelText(1)}; };
    for (const char* n : {"NewCustMnu", "CustRptMnu", "YearRpt", "RacesMnu", "HisStatusMnu", "RestructureReceiptNo", "SuppMnu"})
        RegisterMenuAction(QString::fromLatin1(n), record);
    // CustRptMnu gets CustMastListC.rpt in Chinese, while YearRpt has the same file name in
    // Chinese without the C. RestructureReceiptNo changes the panel but leaves ActionTitle alone,
    // and SuppMnu sets neither, so the title set before the click shows through.
    struct Case { const char* item; bool chinese; const char* title; const char* handOver; const char* report; const char* caption; const char* panel; } cases[] = {
        {"NewCustMnu", false, "New Customer", "New Customer", "", "", "New Customer"},
        {"CustRptMnu", false, "Customer Report", "", "CustMastList.rpt", "", "Customer Report"},
        {"CustRptMnu", true, "Customer Report", "", "CustMastListC.rpt", "", "Customer Report"},
        {"YearRpt", true, "Yealy Loan Report", "", "YearlyLoan.rpt", "", "Yealy Loan Report"},
        {"RacesMnu", false, "Races Setup", "", "", "Race Setup", "Races Setup"},   // the kind, then the caption
        {"RacesMnu", true, "Races Setup", "", "", "种族设定", "Races Setup"},
        {"HisStatusMnu", false, "Follow Up", "", "", "追帐状况", "Follow Up"},
        {"RestructureReceiptNo", false, "Earlier Title", "", "", "", "Restructure Receipt No"},
        {"SuppMnu", false, "Earlier Title", "", "", "", "Earlier Title"},        // shows the last title set
    };
    for (const auto& c : cases) {
        SetLanguage(c.chinese);
        // A known title and empty values before each click tell an item that sets nothing from one
        // that sets a value, and keep one case from leaking into the next.
        ActionTitle = QStringLiteral("Earlier Title");
        ReportFileName.clear();
        CodeTableCaption.clear();
        m.runMenuItem(QString::fromLatin1(c.item));
        EXPECT_EQ(seen.title, QString::fromUtf8(c.title)) << c.item;
        EXPECT_EQ(seen.handOver, QString::fromUtf8(c.handOver)) << c.item;
        EXPECT_EQ(seen.report, QString::fromUtf8(c.report)) << c.item;
        EXPECT_EQ(seen.caption, QString::fromUtf8(c.caption)) << c.item;
        EXPECT_EQ(seen.panel, QString::fromUtf8(c.panel)) << c.item;
        EXPECT_TRUE(HandOverText.isEmpty()) << c.item;            // cleared when the screen has closed
        EXPECT_EQ(m.panelText(1), m.applicationTitle()) << c.item; // the title comes back
    }
    SetLanguage(false);
    // The recorder refers to locals of this test, so it must be unregistered before they go; a
    // later call would reach objects that no longer exist.
    for (const char* n : {"NewCustMnu", "CustRptMnu", "YearRpt", "RacesMnu", "HisStatusMnu", "RestructureReceiptNo", "SuppMnu"})
        RegisterMenuAction(QString::fromLatin1(n), nullptr);
}

// Each code-table entry hands the code-table window a kind it knows, with its captions.
TEST_F(MainWindowTest, SetupEntriesMatchTheCodeTables)
{
    // Counts the entries that the loop really examined, for the total at the end.
    int entries = 0;
    for (const MenuItemDef& d : MainMenuItems()) {
        if (d.setupCaption.isEmpty()) continue;
        ++entries;
        // The menu entry's title is the key by which the code-table window finds its kind, so the
        // two tables must agree on it exactly.
        const CodeTableKind* k = FindCodeTableKind(d.actionTitle);
        // Fatal, because k is used on the next lines. It stands before the switch to Chinese, so
        // leaving here does not leave the language changed.
        ASSERT_NE(k, nullptr) << d.name.toStdString();
        EXPECT_EQ(k->menu, d.name);
        EXPECT_EQ(d.setupCaption, CodeTableCaptionFor(*k)) << d.name.toStdString();
        // The stored caption is compared in English and the one from SetupCaption in Chinese, so
        // both languages are covered for each entry.
        SetLanguage(true);
        EXPECT_EQ(SetupCaption(d), CodeTableCaptionFor(*k)) << d.name.toStdString();
        SetLanguage(false);
        EXPECT_EQ(d.parent, QStringLiteral("SetupMnu"));
    }
    // An entry that lost its set-up caption would be skipped by the loop without a failure; the
    // fixed total brings that to light. It has to be raised when a code table is added to the
    // menu.
    EXPECT_EQ(entries, 14);
    // An entry whose caption and title differ on purpose: the menu says one thing and the window
    // it opens is titled another.
    EXPECT_EQ(FindMenuItem(QStringLiteral("CompPro"))->caption, QStringLiteral("&Company Profile"));
    EXPECT_EQ(FindMenuItem(QStringLiteral("CompPro"))->actionTitle, QStringLiteral("Vendor Information"));
}

TEST_F(MainWindowTest, StatusPanelsAndFollowUp)
{
    MainFrm m;
    EXPECT_EQ(m.statusTimer()->interval(), 1000);
    int followUps = 0;
    // Counts the calls instead of opening the follow-up screen.
    RegisterMenuAction(QStringLiteral("FolloUpMnu"), [&] { ++followUps; });
    signInAs(m, QStringLiteral("CLERK1"), QStringLiteral("pw1"));
    EXPECT_EQ(m.panelText(2), QStringLiteral("User: CLERK1"));
    // The day comes first and the clock has twelve hours: the fixed 14:05:09 is shown as 02:05:09
    // PM.
    EXPECT_EQ(m.panelText(3), QStringLiteral("01-07-2024 02:05:09 PM"));
    EXPECT_EQ(followUps, 0);
    Db::setServerNowForTesting(QDateTime(QDate(2024, 7, 2), QTime(9, 0, 0)));
    // Started by hand, so that the panel is refreshed here whether or not the window has set its
    // timer going.
    m.statusTimer()->start();
    QElapsedTimer t;
    // The timer fires only while events are processed, so the loop keeps processing them for up to
    // 3 seconds, room for about three ticks of 1000 ms, and ends as soon as the panel shows the
    // new day.
    t.start();
    while (m.panelText(3).startsWith(QLatin1String("01-07")) && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(m.panelText(3), QStringLiteral("02-07-2024 09:00:00 AM"));
    m.statusTimer()->stop();
    // Signs out directly, without the question that the menu item asks.
    SignOutMenus(m);
    signInAs(m, QStringLiteral("FOLLOW1"), QStringLiteral("pw2"));
    EXPECT_EQ(CurrentUserID, QStringLiteral("FOLLOW1"));
    EXPECT_TRUE(UserFollowUpFlag);
    EXPECT_EQ(followUps, 1); // a user flagged for follow-up gets the follow-up screen at once
    // With its menu entry disabled the follow-up screen must not open by itself, so the count
    // stays at 1 after the next sign-in of the same user.
    m.setMenuEnabled(QStringLiteral("FolloUpMnu"), false);
    SignOutMenus(m);
    signInAs(m, QStringLiteral("FOLLOW1"), QStringLiteral("pw2"));
    EXPECT_EQ(followUps, 1);
    // The counter is a local of this test, so the action that refers to it is taken out before the
    // test ends.
    RegisterMenuAction(QStringLiteral("FolloUpMnu"), nullptr);
}

// Every sign-in shows that user's menus from a clean state, and sign-out leaves no company values.
TEST_F(MainWindowTest, SignInAfterAnotherUserStartsClean)
{
    // The new company has AMLA '1' where HQ has '0', so CompanyAMLAOn can only be true below if
    // the sign-in read the clerk's own company.
    Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, AMLA) VALUES ('BR', 'Branch', '1')"));
    Exec(QStringLiteral("UPDATE UserMast SET CompCode = 'BR' WHERE UserID = 'CLERK1'"));
    MainFrm m;
    ScriptedResponder r;
    signInAs(m, QStringLiteral("CLERK1"), QStringLiteral("pw1"));
    ASSERT_EQ(CurrentUserID, QStringLiteral("CLERK1"));
    // The clerk has no grant for this entry, so it is hidden now. The administrator's sign-in
    // further down has to bring it back, which fails if menus are only ever hidden from one user
    // to the next.
    EXPECT_FALSE(m.menuVisible(QStringLiteral("HisStatusMnu")));
    EXPECT_TRUE(CompanyAMLAOn);
    r.answer(MsgResYes);
    m.runMenuItem(QStringLiteral("UserLogoutMnu"));
    // Both the flag and the company it was read for must go, otherwise the next user would work
    // with the clerk's company values.
    EXPECT_FALSE(CompanyAMLAOn);
    EXPECT_TRUE(CompanyAMLACompCode.isEmpty());
    signInAs(m, QStringLiteral("SYSADMIN"), QStringLiteral("sysadmin"));
    ASSERT_EQ(CurrentUserLevel, 5);
    // The Follow Up entry under Setting and the other grantable items outside the full set.
    for (const char* n : {"HisStatusMnu", "LastReceiptNo", "RestructureReceiptNo", "UpdateEInvSettingMnu", "LampiranB1Mnu"})
        EXPECT_TRUE(m.menuVisible(QString::fromLatin1(n))) << n;
}

TEST_F(MainWindowTest, ChineseCaptions)
{
    // Set before the window is built, so that it has Chinese captions from the start.
    SetLanguage(true);
    MainFrm m;
    EXPECT_EQ(m.findChild<QMenu*>(QStringLiteral("CustomerMnu"))->title(), QStringLiteral("顾客(&C)"));
    EXPECT_EQ(m.menuAction(QStringLiteral("NewCustMnu"))->text(), QStringLiteral("新顾客(&N)"));
    EXPECT_EQ(m.menuAction(QStringLiteral("ChqMastMnu"))->text(), QStringLiteral("支票管理(&H)"));
    EXPECT_EQ(m.menuAction(QStringLiteral("RacesMnu"))->text(), QStringLiteral("种族设定"));
    // Every item has its line in the translation table (a few names stay as they are in English).
    const QStringList sameInBoth = {QStringLiteral("New Lampiran"), QStringLiteral("Lampiran B1")};
    // A caption that equals the English one has no translation. Separators carry no caption and
    // are left out.
    for (const MenuItemDef& d : MainMenuItems())
        if (d.kind != MenuItemDef::Separator && !sameInBoth.contains(d.caption))
            EXPECT_NE(MenuCaption(d), d.caption) << d.name.toStdString();
    SetLanguage(false);
    // Changing the language does not touch a window that already stands; its menus take the new
    // captions with this call.
    m.retranslateMenus();
    EXPECT_EQ(m.findChild<QMenu*>(QStringLiteral("CustomerMnu"))->title(), QStringLiteral("&Customer"));
}

// Puts a small shell script in the place of the batch program and reads back what it was called
// with.
TEST_F(MainWindowTest, DailyBatchGetsTheServerDate)
{
    MainFrm m;
    const QString folder = home_ + QStringLiteral("/DailyBatch");
    QDir().mkpath(folder);
    const QString out = home_ + QStringLiteral("/batch.out");
    QFile prog(folder + QStringLiteral("/DailyBatch"));
    ASSERT_TRUE(prog.open(QIODevice::WriteOnly));
    // The script writes the number of its arguments, a bar and the first argument, so "1|" and the
    // date prove that the date came as one single argument. Only %1 is filled in by arg(); the %s
    // marks are left for the shell's printf.
    prog.write(QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1'\n").arg(out).toUtf8());
    prog.close();
    // A newly written file may not be run until its owner has the right to execute it.
    prog.setPermissions(prog.permissions() | QFileDevice::ExeOwner);
    ScriptedResponder r;
    m.runMenuItem(QStringLiteral("DailyBatchMnu"));
    EXPECT_TRUE(r.prompts().isEmpty()) << r.lastText().toStdString();
    // The batch runs as a process of its own and may finish after the menu call returns, so the
    // test looks for the file every 20 ms for up to 5 seconds.
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(out) && t.elapsed() < 5000) QThread::msleep(20);
    // The shell creates the file before printf writes into it, so a file that exists may still be
    // empty for a moment.
    QThread::msleep(50);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("1|01-07-2024"));
    // With the program gone, the same menu item must answer with an error message.
    QFile::remove(prog.fileName());
    m.runMenuItem(QStringLiteral("DailyBatchMnu"));
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("an error occur during daily batch")));
}

TEST_F(MainWindowTest, AboutAndTerms)
{
    InitShellResources();
    TermsFrm t;
    EXPECT_TRUE(t.text().contains(QStringLiteral("Terms of Use")));
    // A Terms.txt in the program folder replaces the built-in text entirely. A second window is
    // opened afterwards, because the first was filled before the file existed.
    QFile own(home_ + QStringLiteral("/Terms.txt"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("Our own terms");
    own.close();
    TermsFrm t2;
    EXPECT_EQ(t2.text(), QStringLiteral("Our own terms"));
    AboutFrm a;
    EXPECT_EQ(a.windowTitle(), QStringLiteral("About Kestrel"));
}

// Pictures of the main window for a person to look at (KESTREL_SCREENSHOT_DIR).
TEST_F(MainWindowTest, Screenshots)
{
    const QString dir = qEnvironmentVariable("KESTREL_SCREENSHOT_DIR");
    // Skips instead of passing, so the test run shows that no pictures were made.
    if (dir.isEmpty()) GTEST_SKIP() << "KESTREL_SCREENSHOT_DIR not set";
    for (bool chinese : {false, true}) {
        SetLanguage(chinese);
        MainFrm m;
        ShowMenusBySignIn(m);
        for (const char* n : {"NewCustMnu", "EditCustMnu", "CustRptMnu", "LoanRptMnu", "RacesMnu", "ChqMastMnu", "PersonalExpMnu", "SuppMnu"})
            RegisterMenuAction(QString::fromLatin1(n), [] {});
        signInAs(m, QStringLiteral("SYSADMIN"), QStringLiteral("sysadmin"));
        m.resize(1024, 640);
        m.show();
        // Layout and painting come through the event loop, so a few rounds are needed before the
        // grab shows the finished window.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        const QString tag = chinese ? QStringLiteral("zh") : QStringLiteral("en");
        m.grab().save(dir + QStringLiteral("/main_") + tag + QStringLiteral(".png"));
        QMenu* sys = m.findChild<QMenu*>(QStringLiteral("SystemMnu"));
        // popup returns at once; exec would wait until somebody closed the menu and the test would
        // stand still.
        sys->popup(m.mapToGlobal(QPoint(10, 30)));
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        sys->grab().save(dir + QStringLiteral("/menu_system_") + tag + QStringLiteral(".png"));
        sys->hide();
        for (const char* menu : {"UtilitiesMnu", "ReportsMnu", "AboutMnu"}) {
            QMenu* pop = m.findChild<QMenu*>(QString::fromLatin1(menu));
            pop->popup(m.mapToGlobal(QPoint(10, 30)));
            for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
            pop->grab().save(dir + QStringLiteral("/menu_") + QString::fromLatin1(menu) + QLatin1Char('_') + tag + QStringLiteral(".png"));
            pop->hide();
        }
        // Uses show and not exec for the same reason, and hides the dialog so that it does not
        // stand in front of the next picture.
        auto shoot = [&](QDialog& d, const char* name) {
            d.show();
            for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
            d.grab().save(dir + QLatin1Char('/') + QString::fromLatin1(name) + QLatin1Char('_') + tag + QStringLiteral(".png"));
            d.hide();
        };
        { UserLogin d(&m); shoot(d, "UserLogin"); }
        { AboutFrm d; shoot(d, "AboutFrm"); }
        { TermsFrm d; shoot(d, "TermsFrm"); }
        { StartupFrm d; d.progress(3, 5, QStringLiteral("Upgrading the database")); shoot(d, "StartupFrm"); }
        SignOutMenus(m);
        for (const char* n : {"NewCustMnu", "EditCustMnu", "CustRptMnu", "LoanRptMnu", "RacesMnu", "ChqMastMnu", "PersonalExpMnu", "SuppMnu"})
            RegisterMenuAction(QString::fromLatin1(n), nullptr);
    }
    SetLanguage(false);
}

// The start-up of a program folder as on a workstation, with an SQLite database of its own.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (CurrentTestBackend() == TestBackend::PostgreSQL) GTEST_SKIP() << "the program folder's database is an SQLite file";
        // The start fills process-wide values, so they are emptied before and after each test;
        // otherwise a value from an earlier start could pass for one set by this one.
        ResetProcessValues();
        InitShellResources();
        WireKestrel(); // the program's screens and start-up jobs, as main() registers them
        home_ = dir_.filePath(QStringLiteral("home"));
        QString err;
        ASSERT_TRUE(PrepareProgramFolder(home_, QString::fromLatin1(SampleFilesFolder), &err)) << err.toStdString();
    }
    void TearDown() override
    {
        // The connections are closed here because the temporary directory is removed later, with
        // the fixture, and a database file still open may resist removal.
        CloseDatabases();
        ResetProcessValues();
        SetLanguage(false);
    }
    void writeProfile(const char* language, const char* accLink, int values = 10)
    {
        QStringList v{QStringLiteral("Demo Credit"), QStringLiteral("Kuala Lumpur"), QStringLiteral("DEMO"), QString::fromLatin1(language),
                      QStringLiteral("WS01"), QStringLiteral("kestrel.db"), QStringLiteral("KESTREL"), QString(), QString(),
                      QString::fromLatin1(accLink)};
        // Truncate lets a test write a second profile over the first without leaving old lines
        // behind.
        QFile f(home_ + QStringLiteral("/company.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((QStringList(v.mid(0, values)).join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    QTemporaryDir dir_;
    QString home_;
};

// Starts the program four times over the same folder: once fresh, twice with the accounting link
// allowed and refused, and once in Chinese.
TEST_F(StartUpTest, RunsToTheSignInScreen)
{
    writeProfile("0", "1");
    ScriptedResponder r;
    {
        MainFrm m;
        ASSERT_TRUE(StartKestrel(m, home_, true)) << r.lastText().toStdString();
        EXPECT_TRUE(r.prompts().isEmpty()) << r.lastText().toStdString();
        EXPECT_EQ(m.windowTitle(), QStringLiteral("Kestrel - Demo Credit"));
        EXPECT_EQ(ReportPath, home_);
        EXPECT_EQ(PhotoRoot, home_ + QStringLiteral("/Photo"));
        EXPECT_EQ(WorkstationKey, ReadWorkstationKey());
        EXPECT_EQ(DataSourceName, home_ + QStringLiteral("/kestrel.db"));
        // Equal sizes mean that the catalogue was filled for all grantable items.
        EXPECT_EQ(MenuCatalog.size(), GrantedMenuItems().size()); // every grantable item
        EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM CompMast")), QStringLiteral("1")); // the demo company
        // The report templates (bases included) and the loan documents' list are in place.
        for (const char* f : {"reports/CustMastList.json", "reports/DailyCollection.json", "reports/payment.base.json",
                              "ReportList/loan.ini", "installed-files.txt"})
            EXPECT_TRUE(QFile::exists(home_ + QLatin1Char('/') + QLatin1String(f))) << f;
        // Nobody signed in: only the sign-in menu.
        EXPECT_TRUE(m.menuShown(QStringLiteral("System2Mnu")));
        for (const QString& n : SignedInTopMenus()) EXPECT_FALSE(m.menuShown(n)) << n.toStdString();
        EXPECT_TRUE(m.statusTimer()->isActive());
        EXPECT_FALSE(m.panelText(3).isEmpty());
        // The link is allowed but not switched on in the settings.
        EXPECT_FALSE(m.menuVisible(QStringLiteral("AccLinkMnu")));
        EXPECT_FALSE(Db::isOpen(ConnName::Accounting));
        EXPECT_EQ(m.findChild<QAction*>(QStringLiteral("AccLinkMnu")), m.menuAction(QStringLiteral("AccLinkMnu")));
        // Deleted first, so that exactly one row holds the setting whether or not the start
        // already wrote one.
        Exec(QStringLiteral("DELETE FROM Systemast WHERE Param = 'LinkAcc'"));
        Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('LinkAcc', '1')"));
        // The next start has to open its own connections and read the setting that was just
        // changed.
        CloseDatabases();
    }
    // The setting in the database is '1' in both cases, so the profile's line decides: with "0"
    // the entry stays hidden, Sys.LinkAcc is emptied and no accounting connection is opened.
    struct Case { const char* allowed; bool shown; } cases[] = {{"1", true}, {"0", false}};
    for (const auto& c : cases) {
        writeProfile("0", c.allowed);
        MainFrm m;
        ASSERT_TRUE(StartKestrel(m, home_, false)) << r.lastText().toStdString();
        EXPECT_EQ(m.menuVisible(QStringLiteral("AccLinkMnu")), c.shown) << c.allowed;
        EXPECT_EQ(Sys.LinkAcc, QString::fromLatin1(c.shown ? "1" : "")) << c.allowed;
        EXPECT_EQ(Db::isOpen(ConnName::Accounting), c.shown) << c.allowed;
        CloseDatabases();
    }
    // The language flag: Chinese captions from the start.
    writeProfile("1", "0");
    MainFrm m;
    ASSERT_TRUE(StartKestrel(m, home_, false));
    EXPECT_EQ(m.findChild<QMenu*>(QStringLiteral("System2Mnu"))->title(), QStringLiteral("系统(&S)"));
    EXPECT_EQ(m.menuAction(QStringLiteral("UserLoginMnu"))->text(), QStringLiteral("登入(&S)"));
}

// The language flag (line 4 of company.ini) gives Qt's own texts too: the buttons of the
// message boxes and the file dialog.
// The program's start: the shipped files wait until the sign-in window has painted (not the
// main window), or until that window takes a key, whichever comes first; the wiring's start-up
// jobs ran with the rest of the start (a calculator's scratch rows are gone).
TEST_F(StartUpTest, ShippedFilesWaitForTheSignInWindowOnly)
{
    writeProfile("0", "0");
    ScriptedResponder r;
    {
        MainFrm m;
        ASSERT_TRUE(StartKestrel(m, home_, true)) << r.lastText().toStdString();
        // A row left in the scratch table by an earlier run; the second start has to delete it.
        Exec(QStringLiteral("INSERT INTO SchMast2 (SchID, LoanID, CustID) VALUES (1, 'HQ#LC-0001', 'HQ')"));
        CloseDatabases();
    }
    // With the templates removed, the return of one of them marks the moment when the postponed
    // job runs.
    QDir(home_ + QStringLiteral("/reports")).removeRecursively();
    const QString shipped = home_ + QStringLiteral("/reports/CustMastList.json");
    MainFrm m;
    // With this step the start leaves the shipped files alone; the AfterSignInWindowShows object
    // below installs them.
    ASSERT_TRUE(StartKestrel(m, home_, false, ShippedFilesStep::AfterSignInWindow)) << r.lastText().toStdString();
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM SchMast2")), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(shipped));
    {
        AfterSignInWindowShows later(&m, [&] { InstallReportTemplates(home_, QString::fromLatin1(SampleFilesFolder)); });
        m.show();
        // Processes events for 50 ms, time in which the main window can paint; the file must still
        // be missing after that.
        QTest::qWait(50);
        EXPECT_FALSE(QFile::exists(shipped)) << "the main window's paint does not count";
        // A plain dialog that is a child of the main window stands in for the sign-in window.
        QDialog signIn(&m);
        signIn.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(shipped); }, 5000));
    }
    // Starting ranAtKey at -1 tells "the key never reached the box" from 0, which would mean that
    // it came before the job.
    int ran = 0, ranAtKey = -1;
    AfterSignInWindowShows later(&m, [&] { ++ran; });
    // The box is never shown, so no painting takes part here and the key alone must set the job
    // off.
    QLineEdit box;
    QObject::connect(&box, &QLineEdit::textEdited, [&] { ranAtKey = ran; });
    QTest::keyClick(&box, Qt::Key_A);
    EXPECT_EQ(ranAtKey, 1) << "the job runs before the window's first key";
    // The job has already run, so asking for it again must do nothing.
    later.runNow();
    EXPECT_EQ(ran, 1);
}

TEST_F(StartUpTest, ChineseFlagGivesQtsOwnTextsInChinese)
{
    ScriptedResponder r;
    // Makes a new message box on each call, because a button gets its text in the language in
    // force when it is made.
    auto buttons = [] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QStringList texts;
        for (auto b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) texts << box.button(b)->text();
        return texts;
    };
    const QStringList english = {QStringLiteral("OK"), QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("Cancel")};
    // "Chinese" counts as well as "1", and an empty flag means English. The flags alternate, so
    // each start has to undo the texts that the one before it put in place.
    struct Case { const char* flag; bool chinese; } cases[] = {{"1", true}, {"0", false}, {"Chinese", true}, {"", false}};
    for (const Case& c : cases) {
        writeProfile(c.flag, "0");
        MainFrm m;
        ASSERT_TRUE(StartKestrel(m, home_, true)) << r.lastText().toStdString();
        const QStringList shown = buttons();
        if (c.chinese) {
            EXPECT_EQ(shown, (QStringList{QStringLiteral("确定"), QStringLiteral("是(&Y)"), QStringLiteral("否(&N)"), QStringLiteral("取消")}))
                << c.flag;
            // translate gives back the English text when no translation is loaded, so this shows
            // that the file dialog's own texts are covered too.
            EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围：")) << c.flag;
        } else {
            EXPECT_EQ(shown, english) << c.flag;
        }
        CloseDatabases();
    }
}

TEST_F(StartUpTest, AProfileValueMissingStopsIt)
{
    // Six values leave out the seventh line, the database code, which is the one the message
    // names.
    writeProfile("0", "0", 6);
    ScriptedResponder r;
    MainFrm m;
    EXPECT_FALSE(StartKestrel(m, home_, true));
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Installation profile company.ini: the database code is missing")});
    EXPECT_FALSE(Db::isOpen(ConnName::Kestrel)); // stopped before the database start-up
    EXPECT_FALSE(QFile::exists(home_ + QStringLiteral("/kestrel.db")));
}

// The demo folder's first start: its administrator has every grant and a new customer saves as typed.
TEST_F(StartUpTest, DemoAdministratorAndCodeTables)
{
    writeProfile("0", "0");
    ScriptedResponder r;
    MainFrm m;
    ASSERT_TRUE(StartKestrel(m, home_, true)) << r.lastText().toStdString();
    const QString admin = InstallSetting(QStringLiteral("DemoAdminID"));
    ASSERT_EQ(admin, QStringLiteral("ADMIN"));
    QStringList grants;
    const Recordset g = OpenQuery(QStringLiteral("SELECT MenuList FROM UserAccess WHERE UserID = ?"), {admin});
    for (int i = 0; i < g.rowCount(); ++i) grants << g.text(i, 0);
    for (const QString& item : GrantedMenuItems()) EXPECT_TRUE(grants.contains(item)) << item.toStdString();
    // Together with the loop above this means the grants are exactly the grantable items, with
    // none missing and no extra row.
    EXPECT_EQ(grants.size(), GrantedMenuItems().size());
    struct Row { const char* table; const char* column; const char* code; } rows[] = {
        {"AreaMast", "AreaCode", "PERSONAL"}, {"AreaMast", "AreaCode", "COMPANY"}, {"CampanyCategory", "CompCatCode", "NIL"},
        {"SalesmanMast", "SalesmanID", "NIL"}, {"AdvertiseMast", "AdvertiseID", "NIL"}, {"GoldTypeMast", "GoldID", "NIL"},
        {"LoanTypeMast", "LoanTypeID", "MONTH"}, {"LoanGroupMast", "LoanGroupID", "PINJAMAN SEMASA"},
        {"LoanGroupMast", "LoanGroupID", "PINJAMAN SELESAI"}, {"CollectInfoMast", "CollectInfoID", "CASH"},
        {"BankMast", "BankCode", "CASH"},
    };
    // A count of 1 fails both ways: 0 for a code that is missing and 2 for one entered twice.
    // Table and column names cannot be bound as parameters, so they go into the text, while the
    // code is bound.
    for (const Row& row : rows)
        EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QString::fromLatin1(row.table), QString::fromLatin1(row.column)),
                             {QString::fromLatin1(row.code)}),
                  QStringLiteral("1"))
            << row.table << " " << row.code;

    // ADMIN / admin, as the README offers: the menus of every grant.
    auto old = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        if (!qobject_cast<UserLogin*>(&d)) return std::nullopt;
        d.findChild<QLineEdit*>(QStringLiteral("UserID"))->setText(QStringLiteral("ADMIN"));
        d.findChild<QLineEdit*>(QStringLiteral("UserDept"))->setText(QStringLiteral("admin"));
        d.findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
        return d.result();
    });
    m.showSignIn();
    SetModalInterceptor(old);
    ASSERT_EQ(CurrentUserID, QStringLiteral("ADMIN"));
    for (const char* n : {"NewCustMnu", "EditCustMnu", "CompCatMnu", "GoldTypeMnu", "UserMnu", "CompanyCodeMnu"})
        EXPECT_TRUE(m.menuShown(QString::fromLatin1(n))) << n;

    // Forgets the messages of the start and the sign-in, so that the last text below belongs to
    // the save.
    r.clear();
    r.answer(MsgResYes);
    // Set by hand before the form is built, because the form is opened directly and not through
    // the menu item that would hand this over.
    HandOverText = QStringLiteral("New Customer");
    NewCustFrm f;
    // Nobody has typed yet, so these are the form's own defaults; they are codes that the start
    // put into the code tables checked above.
    EXPECT_EQ(f.fieldText("AreaCode"), QStringLiteral("PERSONAL"));
    EXPECT_EQ(f.fieldText("CompCatCode"), QStringLiteral("NIL"));
    f.setFieldText("CustName", QStringLiteral("TAN AH KOW"));
    f.setFieldText("CustGender", QStringLiteral("MALE"));
    f.setFieldText("CustRace", QStringLiteral("CHINESE"));
    f.setFieldText("CustNIC", QStringLiteral("800101-14-5555"));
    f.SaveCmd_Click();
    // If the save is refused, the failure message lists all the texts that were shown, which tells
    // which field was at fault.
    EXPECT_EQ(r.lastText(), QStringLiteral("Customer ID HQ0001 saved")) << r.texts().join(QLatin1Char('|')).toStdString();
    // Reads the row back, so the default that was never typed is known to have reached the
    // database and not just the screen.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT AreaCode FROM CustMast WHERE CustID = 'HQ0001'")), QStringLiteral("PERSONAL"));
    HandOverText.clear();
}
