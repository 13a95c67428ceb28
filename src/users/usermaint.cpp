#include "users/usermaint.h"
#include "core/access.h"
#include "core/checks.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include "users/password.h"
#include "users/signin.h"
#include <QRegularExpression>
#include <QTime>

namespace {
QString tr2(const char* en, const char* zh) { return ChineseLanguage ? QString::fromUtf8(zh) : QString::fromUtf8(en); }
bool on(const Recordset& rs, const char* c) { return rs.text(0, QString::fromLatin1(c)).trimmed() == QLatin1String("1"); }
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
    UserRecord u;
    u.userId = rs.text(0, QStringLiteral("UserID"));
    u.userName = rs.text(0, QStringLiteral("UserName"));
    u.compCode = rs.text(0, QStringLiteral("CompCode"));
    u.userLevel = rs.text(0, QStringLiteral("UserLevel"));
    u.userHP1 = rs.text(0, QStringLiteral("UserHP1"));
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
    auto refuse = [box](const char* name, const char* en, const char* zh) {
        if (box) *box = QString::fromLatin1(name);
        return tr2(en, zh);
    };
    if (box) box->clear();
    if (u.userId.trimmed().isEmpty()) return refuse("UserID", "Please Input User ID", "请输入用户");
    if (u.userName.trimmed().isEmpty()) return refuse("UserName", "User Name is require", "需要用户名");
    if (u.compCode.trimmed().isEmpty()) return refuse("CompCode", "Please Select Company Code", "请选择公司");
    const int level = UserLevelNumber(u.userLevel);
    if (level == 0) return refuse("UserLevel", "Please Select User Level", "请选择用户级别");
    if (!UserMayGrantLevel(level)) return refuse("UserLevel", "You cannot give a level above your own", "不能设定高于自己的级别");
    if (isNew && newPassword.isEmpty()) return refuse("UserDept", "Password is require", "需要密码");
    if (newPassword != confirm) return refuse("UserDept2", "Password mismatch", "密码不相配");
    if (!timeOk(u.timeFrom)) return refuse("TimeFrom", "Invalid Time, please check", "时间不正确");
    if (!timeOk(u.timeTo)) return refuse("TimeTo", "Invalid Time, please check", "时间不正确");
    if (isNew && IsBuiltInAdmin(u.userId)) return refuse("UserID", "User ID already exist", "用户已存在");
    return QString();
}

namespace {
// The stored level of a user (the highest of IDs that differ only in case), 0 when there is
// no such user. Throws DbError.
int storedLevel(const QString& userId)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT UserLevel FROM UserMast WHERE ") + SameUserIdSql(), {userId});
    int highest = 0;
    for (int i = 0; i < rs.rowCount(); ++i) highest = qMax(highest, UserLevelNumber(rs.text(i, 0)));
    return highest;
}
}

QString UserLevelRefusal(const UserRecord& u, bool isNew)
{
    if (!UserMayGrantLevel(UserLevelNumber(u.userLevel))) return tr2("You cannot give a level above your own", "不能设定高于自己的级别");
    if (isNew) return QString();
    if (!UserMayGrantLevel(storedLevel(u.userId)))
        return tr2("You cannot change a user of a higher level", "不能更改高于自己级别的用户");
    return QString();
}

QString UserRemovalRefusal(const QString& userId)
{
    if (SameUserId(userId, CurrentUserID)) return tr2("The signed-in user cannot be removed", "不能删除已登入的用户");
    if (!UserMayGrantLevel(storedLevel(userId)))
        return tr2("You cannot remove a user of a higher level", "不能删除高于自己级别的用户");
    return QString();
}

bool SaveUserRecord(const UserRecord& u, bool isNew, const QString& newPassword, QString* error)
{
    auto b = [](bool v) { return QVariant(v ? 1 : 0); };
    const QString gcc2 = u.companies.join(QLatin1Char('\n'));
    try {
        // A value longer than its column is refused by name before anything is written.
        const QHash<QString, QString> texts = {{QStringLiteral("UserID"), u.userId},        {QStringLiteral("UserName"), u.userName},
                                               {QStringLiteral("CompCode"), u.compCode},    {QStringLiteral("UserLevel"), u.userLevel},
                                               {QStringLiteral("UserHP1"), u.userHP1},      {QStringLiteral("TimeFrom"), u.timeFrom.trimmed()},
                                               {QStringLiteral("TimeTo"), u.timeTo.trimmed()}};
        const QStringList columns = {QStringLiteral("UserID"), QStringLiteral("UserName"), QStringLiteral("CompCode"),
                                     QStringLiteral("UserLevel"), QStringLiteral("UserHP1"), QStringLiteral("TimeFrom"),
                                     QStringLiteral("TimeTo")};
        if (const auto tooLong = FindTooLongValue(QStringLiteral("UserMast"), columns, [&](const QString& c) { return texts.value(c); }))
            throw DbError(ColumnTooLongMessage(*tooLong));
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
            const int n = Exec(QStringLiteral("UPDATE UserMast SET UserName = ?, CompCode = ?, UserLevel = ?, UserHP1 = ?, gcc2 = ?, "
                                              "AllowEdit = ?, AllowDelete = ?, AllowDisc = ?, AllowCreditLimit = ?, Special = ?, "
                                              "FollowUpFlag = ?, AccessLoan = ?, AccessPayment = ?, TimeFrom = ?, TimeTo = ? WHERE ")
                                   + SameUserIdSql(),
                               {u.userName, u.compCode, u.userLevel, u.userHP1, gcc2, b(u.allowEdit), b(u.allowDelete),
                                b(u.allowDisc), b(u.allowCreditLimit), b(u.special), b(u.followUp), b(u.accessLoan),
                                b(u.accessPayment), u.timeFrom.trimmed(), u.timeTo.trimmed(), u.userId});
            if (n == 0) throw DbError(QStringLiteral("User ") + u.userId + QStringLiteral(" not found"));
            if (!newPassword.isEmpty())
                Exec(QStringLiteral("UPDATE UserMast SET UserDept = ? WHERE ") + SameUserIdSql(), {PasswordDigest(newPassword), u.userId});
        }
        // Grants: among the offered items as chosen; every other stored grant stays.
        QStringList stored;
        const Recordset g = OpenQuery(QStringLiteral("SELECT MenuList FROM UserAccess WHERE ") + SameUserIdSql(), {u.userId});
        for (int i = 0; i < g.rowCount(); ++i) stored << g.text(i, 0);
        for (const QString& s : stored)
            if (u.grantChoices.contains(s) && !u.grants.contains(s))
                Exec(QStringLiteral("DELETE FROM UserAccess WHERE ") + SameUserIdSql() + QStringLiteral(" AND MenuList = ?"), {u.userId, s});
        for (const QString& item : u.grants) {
            if (item.isEmpty() || stored.contains(item)) continue;
            stored << item;
            Exec(QStringLiteral("INSERT INTO UserAccess (UserID, MenuList) VALUES (?, ?)"), {u.userId, item});
        }
        // Queued with the change, so that it commits (or rolls back) with it.
        WriteAuditRow(isNew ? QStringLiteral("New") : QStringLiteral("Edit"), QStringLiteral("User"), u.compCode, u.userId,
                      QStringLiteral("Level ") + u.userLevel + QStringLiteral(", companies ") + u.companies.join(QLatin1Char(',')));
        t.commit();
    } catch (const DbError& e) {
        if (error) *error = e.text();
        WriteDayLogLine(QStringLiteral("Save user ") + u.userId + QStringLiteral(" failed: ") + e.text());
        return false;
    }
    WriteDayLogLine((isNew ? QStringLiteral("New user ") : QStringLiteral("Edit user ")) + u.userId + QStringLiteral(" level ")
                    + u.userLevel + QStringLiteral(", ") + QString::number(u.grants.size()) + QStringLiteral(" menu grants"));
    return true;
}

bool DeleteUserRecord(const QString& userId, QString* error)
{
    try {
        Transaction t;
        if (const QString refusal = UserRemovalRefusal(userId); !refusal.isEmpty()) throw DbError(refusal);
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
