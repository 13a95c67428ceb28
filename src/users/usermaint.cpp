/*
 * Loads, checks, saves and deletes the users in UserMast together with their menu grants in
 * UserAccess. SaveUserRecord and DeleteUserRecord ask the level refusals themselves, inside their
 * transactions, so the rule holds even for a caller that did not ask first. In those two functions
 * a refusal is thrown as DbError, which leaves the block before the commit and comes back as false
 * with its text. LoadUserRecord and the refusal functions let a DbError pass to their caller.
 */
#include "users/usermaint.h"
#include "core/access.h"
#include "core/checks.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include "users/password.h"
#include "users/signin.h"
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTime>

namespace {
QString translated(const char* en) { return QCoreApplication::translate("UserRecord", en); }
bool on(const Recordset& rs, const char* c) { return rs.text(0, QString::fromLatin1(c)).trimmed() == QLatin1String("1"); }
// Empty or blank passes. Otherwise the hour may have one or two digits, so 8:05 and 08:05 both
// pass, while 24:00 is no valid time and fails.
bool timeOk(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() || QTime::fromString(t, QStringLiteral("H:mm")).isValid();
}
}

bool LoadUserRecord(const QString& userId, UserRecord* out)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM UserMast WHERE ") + SameUserIdSql(), {userId});
    if (rs.rowCount() < 1) return false;
    // Filled locally and copied to out at the end, so a missing user or a DbError from the grants
    // query leaves the caller's record unchanged.
    UserRecord u;
    // The stored spelling replaces the one asked for, since the lookup can match an ID in another
    // case; the grants query below uses it.
    u.userId = rs.text(0, QStringLiteral("UserID"));
    u.userName = rs.text(0, QStringLiteral("UserName"));
    u.compCode = rs.text(0, QStringLiteral("CompCode"));
    u.userLevel = rs.text(0, QStringLiteral("UserLevel"));
    u.userHP1 = rs.text(0, QStringLiteral("UserHP1"));
    // A run of line breaks counts as one separator and each code is trimmed: "01\r\n\r\n 02 \n"
    // gives 01 and 02. Blank lines add no company.
    for (const QString& c : rs.text(0, QStringLiteral("gcc2")).split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty()) u.companies << c.trimmed();
    u.allowEdit = on(rs, "AllowEdit");
    u.allowDelete = on(rs, "AllowDelete");
    u.allowDisc = on(rs, "AllowDisc");
    u.allowCreditLimit = on(rs, "AllowCreditLimit");
    u.special = on(rs, "Special");
    u.followUp = on(rs, "FollowUpFlag");
    u.accessLoan = on(rs, "AccessLoan");
    u.accessPayment = on(rs, "AccessPayment");
    u.timeFrom = rs.text(0, QStringLiteral("TimeFrom"));
    u.timeTo = rs.text(0, QStringLiteral("TimeTo"));
    const Recordset g = OpenQuery(QStringLiteral("SELECT MenuList FROM UserAccess WHERE ") + SameUserIdSql()
                                      + QStringLiteral(" ORDER BY MenuList"),
                                  {u.userId});
    for (int i = 0; i < g.rowCount(); ++i) u.grants << g.text(i, 0);
    *out = u;
    return true;
}

QString CheckUserRecord(const UserRecord& u, bool isNew, const QString& newPassword, const QString& confirm, QString* box)
{
    // Keeps the box name and the message together. QT_TRANSLATE_NOOP only marks a text for
    // translation; translated looks it up at run time, under the same UserRecord context.
    auto refuse = [box](const char* name, const char* en) {
        if (box) *box = QString::fromLatin1(name);
        return translated(en);
    };
    // Cleared first, so that a passing record does not leave the name from an earlier call.
    if (box) box->clear();
    if (u.userId.trimmed().isEmpty()) return refuse("UserID", QT_TRANSLATE_NOOP("UserRecord", "Please Input User ID"));
    if (u.userName.trimmed().isEmpty()) return refuse("UserName", QT_TRANSLATE_NOOP("UserRecord", "User Name is require"));
    if (u.compCode.trimmed().isEmpty()) return refuse("CompCode", QT_TRANSLATE_NOOP("UserRecord", "Please Select Company Code"));
    const int level = UserLevelNumber(u.userLevel);
    // Tested before the level rule, so that a text which gives no level is reported as not chosen
    // and not as too high.
    if (level == 0) return refuse("UserLevel", QT_TRANSLATE_NOOP("UserRecord", "Please Select User Level"));
    if (!UserMayGrantLevel(level)) return refuse("UserLevel", QT_TRANSLATE_NOOP("UserRecord", "You cannot give a level above your own"));
    if (isNew && newPassword.isEmpty()) return refuse("UserDept", QT_TRANSLATE_NOOP("UserRecord", "Password is require"));
    // Holds for stored users too: both boxes empty passes, but a confirmation typed without a
    // password is a mismatch.
    if (newPassword != confirm) return refuse("UserDept2", QT_TRANSLATE_NOOP("UserRecord", "Password mismatch"));
    if (!timeOk(u.timeFrom)) return refuse("TimeFrom", QT_TRANSLATE_NOOP("UserRecord", "Invalid Time, please check"));
    if (!timeOk(u.timeTo)) return refuse("TimeTo", QT_TRANSLATE_NOOP("UserRecord", "Invalid Time, please check"));
    // Only a clash with the built-in administrator is found here; an ID already in UserMast is
    // found by SaveUserRecord, inside its transaction.
    if (isNew && IsBuiltInAdmin(u.userId)) return refuse("UserID", QT_TRANSLATE_NOOP("UserRecord", "User ID already exist"));
    return QString();
}

namespace {
// The stored level of a user (the highest of IDs that differ only in case), 0 when there is
// no such user. Throws DbError.
int storedLevel(const QString& userId)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT UserLevel FROM UserMast WHERE ") + SameUserIdSql(), {userId});
    // The writes in this code use the same condition and so reach every matching row, which is why
    // the highest level counts and not that of the first row.
    int highest = 0;
    for (int i = 0; i < rs.rowCount(); ++i) highest = qMax(highest, UserLevelNumber(rs.text(i, 0)));
    return highest;
}
}

QString UserLevelRefusal(const UserRecord& u, bool isNew)
{
    if (!UserMayGrantLevel(UserLevelNumber(u.userLevel))) return QCoreApplication::translate("UserRecord", "You cannot give a level above your own");
    if (isNew) return QString();
    // The level being given is not enough to go by: without this test, someone below a stored user
    // could overwrite that user by submitting a low level.
    if (!UserMayGrantLevel(storedLevel(u.userId)))
        return QCoreApplication::translate("UserRecord", "You cannot change a user of a higher level");
    return QString();
}

QString UserRemovalRefusal(const QString& userId)
{
    // Comes first and needs no query, so the signed-in user is refused whatever level is stored.
    if (SameUserId(userId, CurrentUserID)) return QCoreApplication::translate("UserRecord", "The signed-in user cannot be removed");
    if (!UserMayGrantLevel(storedLevel(userId)))
        return QCoreApplication::translate("UserRecord", "You cannot remove a user of a higher level");
    return QString();
}

bool SaveUserRecord(const UserRecord& u, bool isNew, const QString& newPassword, QString* error)
{
    // Flags are bound as 1 or 0, the form that on() reads back.
    auto b = [](bool v) { return QVariant(v ? 1 : 0); };
    // One code a line, which LoadUserRecord splits again.
    const QString gcc2 = u.companies.join(QLatin1Char('\n'));
    try {
        // A value longer than its column is refused by name before anything is written.
        const QHash<QString, QString> texts = {{QStringLiteral("UserID"), u.userId},        {QStringLiteral("UserName"), u.userName},
                                               {QStringLiteral("CompCode"), u.compCode},    {QStringLiteral("UserLevel"), u.userLevel},
                                               {QStringLiteral("UserHP1"), u.userHP1},      {QStringLiteral("TimeFrom"), u.timeFrom.trimmed()},
                                               {QStringLiteral("TimeTo"), u.timeTo.trimmed()}};
        // A QHash has no fixed order, so this list sets the order in which the columns are handed
        // over.
        const QStringList columns = {QStringLiteral("UserID"), QStringLiteral("UserName"), QStringLiteral("CompCode"),
                                     QStringLiteral("UserLevel"), QStringLiteral("UserHP1"), QStringLiteral("TimeFrom"),
                                     QStringLiteral("TimeTo")};
        // Thrown, not returned, so that it takes the same way out as a database failure: error
        // text, day log line, false.
        if (const auto tooLong = FindTooLongValue(QStringLiteral("UserMast"), columns, [&](const QString& c) { return texts.value(c); }))
            throw DbError(ColumnTooLongMessage(*tooLong));
        // Opened before the level test, so that the stored level is read in the same transaction
        // as the writes that depend on it.
        Transaction t;
        if (const QString refusal = UserLevelRefusal(u, isNew); !refusal.isEmpty()) throw DbError(refusal);
        if (isNew) {
            if (IsBuiltInAdmin(u.userId)
                || !QueryValue(QStringLiteral("SELECT UserID FROM UserMast WHERE ") + SameUserIdSql(), {u.userId}).isEmpty())
                throw DbError(QStringLiteral("User ID already exist"));
            Exec(QStringLiteral("INSERT INTO UserMast (UserID, UserName, UserDept, CompCode, UserLevel, UserHP1, gcc2, AllowEdit, "
                                "AllowDelete, AllowDisc, AllowCreditLimit, Special, FollowUpFlag, AccessLoan, AccessPayment, "
                                "TimeFrom, TimeTo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {u.userId, u.userName, PasswordDigest(newPassword), u.compCode, u.userLevel, u.userHP1, gcc2, b(u.allowEdit),
                  b(u.allowDelete), b(u.allowDisc), b(u.allowCreditLimit), b(u.special), b(u.followUp), b(u.accessLoan),
                  b(u.accessPayment), u.timeFrom.trimmed(), u.timeTo.trimmed()});
        } else {
            // UserID is not among the columns set, so the row keeps its stored spelling.
            const int n = Exec(QStringLiteral("UPDATE UserMast SET UserName = ?, CompCode = ?, UserLevel = ?, UserHP1 = ?, gcc2 = ?, "
                                              "AllowEdit = ?, AllowDelete = ?, AllowDisc = ?, AllowCreditLimit = ?, Special = ?, "
                                              "FollowUpFlag = ?, AccessLoan = ?, AccessPayment = ?, TimeFrom = ?, TimeTo = ? WHERE ")
                                   + SameUserIdSql(),
                               {u.userName, u.compCode, u.userLevel, u.userHP1, gcc2, b(u.allowEdit), b(u.allowDelete),
                                b(u.allowDisc), b(u.allowCreditLimit), b(u.special), b(u.followUp), b(u.accessLoan),
                                b(u.accessPayment), u.timeFrom.trimmed(), u.timeTo.trimmed(), u.userId});
            // No updated row is taken as a missing user, for instance one removed after it was
            // loaded. Throwing here keeps grants from being written for it.
            if (n == 0) throw DbError(QStringLiteral("User ") + u.userId + QStringLiteral(" not found"));
            if (!newPassword.isEmpty())
                Exec(QStringLiteral("UPDATE UserMast SET UserDept = ? WHERE ") + SameUserIdSql(), {PasswordDigest(newPassword), u.userId});
        }
        // Grants: among the offered items as chosen; every other stored grant stays.
        QStringList stored;
        const Recordset g = OpenQuery(QStringLiteral("SELECT MenuList FROM UserAccess WHERE ") + SameUserIdSql(), {u.userId});
        for (int i = 0; i < g.rowCount(); ++i) stored << g.text(i, 0);
        // Example: with A, B and X stored, A, B and C offered, and A and C chosen, B is deleted
        // here and C inserted below. A is left alone, and X stays because it was not offered.
        for (const QString& s : stored)
            if (u.grantChoices.contains(s) && !u.grants.contains(s))
                Exec(QStringLiteral("DELETE FROM UserAccess WHERE ") + SameUserIdSql() + QStringLiteral(" AND MenuList = ?"), {u.userId, s});
        for (const QString& item : u.grants) {
            if (item.isEmpty() || stored.contains(item)) continue;
            // Remembered at once, so that an item listed twice in grants is inserted once.
            stored << item;
            Exec(QStringLiteral("INSERT INTO UserAccess (UserID, MenuList) VALUES (?, ?)"), {u.userId, item});
        }
        // Queued with the change, so that it commits (or rolls back) with it.
        WriteAuditRow(isNew ? QStringLiteral("New") : QStringLiteral("Edit"), QStringLiteral("User"), u.compCode, u.userId,
                      QStringLiteral("Level ") + u.userLevel + QStringLiteral(", companies ") + u.companies.join(QLatin1Char(',')));
        t.commit();
    } catch (const DbError& e) {
        // Leaving the try block has already destroyed t without a commit, so the log line below is
        // not part of the abandoned transaction.
        if (error) *error = e.text();
        WriteDayLogLine(QStringLiteral("Save user ") + u.userId + QStringLiteral(" failed: ") + e.text());
        return false;
    }
    // Comes after the commit, so the day log reports no save that was given up.
    WriteDayLogLine((isNew ? QStringLiteral("New user ") : QStringLiteral("Edit user ")) + u.userId + QStringLiteral(" level ")
                    + u.userLevel + QStringLiteral(", ") + QString::number(u.grants.size()) + QStringLiteral(" menu grants"));
    return true;
}

bool DeleteUserRecord(const QString& userId, QString* error)
{
    try {
        Transaction t;
        if (const QString refusal = UserRemovalRefusal(userId); !refusal.isEmpty()) throw DbError(refusal);
        // The grants go before the user row. When no user row is found, the throw below leaves
        // before the commit, so this delete does not stand either.
        Exec(QStringLiteral("DELETE FROM UserAccess WHERE ") + SameUserIdSql(), {userId});
        const int n = Exec(QStringLiteral("DELETE FROM UserMast WHERE ") + SameUserIdSql(), {userId});
        if (n == 0) throw DbError(QStringLiteral("User ") + userId + QStringLiteral(" not found"));
        WriteAuditRow(QStringLiteral("Delete"), QStringLiteral("User"), QString(), userId, QStringLiteral("Removed"));
        t.commit();
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
    WriteDayLogLine(QStringLiteral("Remove user ") + userId);
    return true;
}
