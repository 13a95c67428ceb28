/*
 * Seeds companies, users and administrator settings for each test, then pins the server clock to
 * noon. Derived tests add rows with addUser and grant, and move time with at and tick, which share
 * now_. The base SetUp must come first because the inserts need its database, and TearDown resets
 * the clock before the base cleans up.
 */
#pragma once
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "support/testdb.h"
#include "users/password.h"

// Users of every level, two companies and the built-in administrator in kestrel.ini.
class UsersTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, AMLA) VALUES ('HQ', 'Head Office', '0')"));
        Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, AMLA) VALUES ('BR', 'Branch', '1')"));
        addUser(QStringLiteral("CLERK1"), QStringLiteral("Clerk"), QStringLiteral("pw1"), QStringLiteral("HQ"));
        addUser(QStringLiteral("SUP1"), QStringLiteral("Supervisor"), QStringLiteral("pw2"), QStringLiteral("HQ"));
        addUser(QStringLiteral("MGR1"), QStringLiteral("Manager"), QStringLiteral("pw3"), QStringLiteral("HQ"));
        addUser(QStringLiteral("ADM1"), QStringLiteral("Admin"), QStringLiteral("pw4"), QStringLiteral("HQ"));
        SetInstallSetting(QStringLiteral("BuiltInAdminID"), QStringLiteral("SYSADMIN"));
        // The digest comes from the same PasswordDigest that addUser applies, so plain passwords
        // are stored in neither place.
        SetInstallSetting(QStringLiteral("BuiltInAdminDigest"), PasswordDigest(QStringLiteral("sysadmin")));
        CompanyName = QStringLiteral("Demo Credit");
        at(12, 0);
    }
    void addUser(const QString& id, const QString& level, const QString& pw, const QString& comp,
                 const QString& from = QString(), const QString& to = QString(), const QString& gcc2 = QString(),
                 int followUp = 0)
    {
        // Values bind by position: followUp goes before from and to, unlike in the parameter list.
        // The edit, delete and access flags are fixed, so a test needing others must update the
        // row.
        Exec(QStringLiteral("INSERT INTO UserMast (UserID, UserName, UserDept, CompCode, UserLevel, gcc2, AllowEdit, AllowDelete, "
                            "AllowDisc, AllowCreditLimit, Special, FollowUpFlag, AccessLoan, AccessPayment, TimeFrom, TimeTo) "
                            "VALUES (?, ?, ?, ?, ?, ?, 1, 0, 0, 0, 0, ?, 1, 0, ?, ?)"),
             {id, id + QStringLiteral(" Name"), PasswordDigest(pw), comp, level, gcc2, followUp, from, to});
    }
    void grant(const QString& id, const QString& menu)
    {
        Exec(QStringLiteral("INSERT INTO UserAccess (UserID, MenuList) VALUES (?, ?)"), {id, menu});
    }
    // The server's clock: set, and moved on by milliseconds.
    void at(int h, int m)
    {
        // The date is constant, so a later call drops earlier ticks and can move the clock
        // backwards.
        now_ = QDateTime(QDate(2024, 7, 1), QTime(h, m));
        Db::setServerNowForTesting(now_);
    }
    void tick(int ms)
    {
        // Steps add up from the last time set: after at(12, 0), two calls of tick(1500) give
        // 12:00:03.
        now_ = now_.addMSecs(ms);
        Db::setServerNowForTesting(now_);
    }
    // Forgets every failed sign-in and co-signature.
    void clearFailures() { Exec(QStringLiteral("DELETE FROM UserSignInFailures")); }
    void TearDown() override
    {
        // The pinned time is held by Db, not by this object, so it is replaced with a null
        // QDateTime here.
        Db::setServerNowForTesting(QDateTime());
        DbTest::TearDown();
    }
    // Holds the time last given to Db; setting the clock without updating it would make the next
    // tick start from an old value.
    QDateTime now_;
};
