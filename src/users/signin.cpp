#include "users/signin.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/logs.h"
#include "shell/menus.h"
#include "users/password.h"
#include "users/rights.h"
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>

namespace {
int g_failures = 0;
SignInSleeper g_sleeper = [](int ms) { QThread::msleep(ulong(ms)); };

QString tr2(const char* en, const char* zh) { return ChineseLanguage ? QString::fromUtf8(zh) : QString::fromUtf8(en); }

SignInResult fail(SignInOutcome o, const QString& message, bool counts)
{
    ResetSignInState();
    if (counts) ++g_failures;
    return {o, message, false};
}

bool flag(const Recordset& rs, const char* col)
{
    return rs.indexOf(QString::fromLatin1(col)) >= 0 && rs.text(0, QString::fromLatin1(col)).trimmed() == QLatin1String("1");
}
}

int UserLevelNumber(const QString& levelText)
{
    const QStringList names = UserLevelNames();
    for (int i = 0; i < names.size(); ++i)
        if (levelText.trimmed().compare(names.at(i), Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

QStringList UserLevelNames()
{
    return {QStringLiteral("Clerk"), QStringLiteral("Supervisor"), QStringLiteral("Manager"), QStringLiteral("Admin")};
}

QString BuiltInAdminID() { return InstallSetting(QStringLiteral("BuiltInAdminID")).trimmed(); }

bool IsBuiltInAdmin(const QString& userId)
{
    const QString id = BuiltInAdminID();
    return !id.isEmpty() && userId == id;
}

bool InsideTimeWindow(const QString& from, const QString& to, const QTime& now)
{
    if (from.trimmed().isEmpty() && to.trimmed().isEmpty()) return true;
    auto parse = [](const QString& s, const QTime& fallback) {
        const QString t = s.trimmed();
        if (t.isEmpty()) return fallback;
        QTime v = QTime::fromString(t, QStringLiteral("H:mm"));
        if (!v.isValid()) v = QTime::fromString(t, QStringLiteral("H:mm:ss"));
        return v;
    };
    const QTime f = parse(from, QTime(0, 0));
    QTime t = parse(to, QTime(23, 59, 59));
    if (!f.isValid() || !t.isValid()) return false; // an unreadable window lets nobody in
    if (!to.trimmed().isEmpty() && to.trimmed().count(QLatin1Char(':')) == 1) t = QTime(t.hour(), t.minute(), 59);
    const QTime n = QTime(now.hour(), now.minute(), now.second());
    if (f <= t) return n >= f && n <= t;
    return n >= f || n <= t; // overnight
}

QString CompanyListFromGcc2(const QString& gcc2)
{
    QStringList out;
    for (QString code : gcc2.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts)) {
        code = code.trimmed();
        code.remove(QLatin1Char('"'));
        if (!code.isEmpty()) out << QLatin1Char('"') + code + QLatin1Char('"');
    }
    return out.join(QLatin1Char(','));
}

int SignInDelayMs(int failures)
{
    if (failures <= 0) return 0;
    const int n = qMin(failures - 1, 5);
    return 500 * (1 << n); // 0.5 s, 1 s, 2 s ... 16 s
}

int SignInFailures() { return g_failures; }
void ResetSignInFailures() { g_failures = 0; }

SignInSleeper SetSignInSleeper(SignInSleeper s)
{
    SignInSleeper old = std::move(g_sleeper);
    g_sleeper = std::move(s);
    return old;
}

SignInResult SignIn(const QString& userId, const QString& password)
{
    if (userId.isEmpty()) return fail(SignInOutcome::MissingUserID, tr2("User ID is require", "需要用户"), false);
    if (password.isEmpty()) return fail(SignInOutcome::MissingPassword, tr2("Password is require", "需要密码"), false);
    if (const int wait = SignInDelayMs(g_failures); wait > 0 && g_sleeper) g_sleeper(wait);

    const QString digest = PasswordDigest(password);
    const QString wrong = tr2("Invalid User ID or Password", "用户或密码不正确");
    const QString adminDigest = InstallSetting(QStringLiteral("BuiltInAdminDigest")).trimmed();
    if (IsBuiltInAdmin(userId) && !adminDigest.isEmpty() && adminDigest.compare(digest, Qt::CaseInsensitive) == 0) {
        ResetSignInState();
        CurrentUserID = BuiltInAdminID();
        CurrentUserLevel = 5;
        CurrentUserName = CurrentUserID;
        UserAllowEdit = UserAllowDelete = UserAllowDisc = UserAllowCreditLimit = true;
        g_failures = 0;
        return {SignInOutcome::Ok, QString(), true};
    }
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM UserMast WHERE UserID = ?"), {userId}, Conn2());
        if (rs.rowCount() != 1 || rs.text(0, QStringLiteral("UserDept")) != digest)
        {
            WriteDayLogLine(QStringLiteral("Sign In refused for ") + userId.simplified());
            return fail(SignInOutcome::WrongCredentials, wrong, true);
        }
        const int level = UserLevelNumber(rs.text(0, QStringLiteral("UserLevel")));
        if (level == 0)
            return fail(SignInOutcome::UnknownLevel, tr2("User level is not set, please check", "用户级别未设定"), false);
        // The sign-in time window, by the server's clock.
        if (!InsideTimeWindow(rs.text(0, QStringLiteral("TimeFrom")), rs.text(0, QStringLiteral("TimeTo")), ServerNow().time())) {
            WriteDayLogLine(QStringLiteral("Sign In outside the time window for ") + userId.simplified());
            return fail(SignInOutcome::OutsideTimeWindow, tr2("Sign in is not allowed at this time", "此时间不允许登入"), true);
        }
        ResetSignInState();
        CurrentUserID = rs.text(0, QStringLiteral("UserID"));
        CurrentUserName = rs.text(0, QStringLiteral("UserName"));
        CurrentUserLevel = level;
        CurrentCompCode = rs.text(0, QStringLiteral("CompCode"));
        UserCompanyList = CompanyListFromGcc2(rs.text(0, QStringLiteral("gcc2")));
        UserAllowEdit = flag(rs, "AllowEdit");
        UserAllowDelete = flag(rs, "AllowDelete");
        UserAllowDisc = flag(rs, "AllowDisc");
        UserAllowCreditLimit = flag(rs, "AllowCreditLimit");
        UserSpecial = flag(rs, "Special");
        UserFollowUpFlag = flag(rs, "FollowUpFlag");
        g_failures = 0;
        return {SignInOutcome::Ok, QString(), false};
    } catch (const DbError& e) {
        return fail(SignInOutcome::Failure, QStringLiteral("an error occur during sign in\n") + e.text(), false);
    }
}

void AfterSignIn(MenuState& menus, const QString& workstationKey)
{
    if (IsBuiltInAdmin(CurrentUserID) && CurrentUserLevel == 5) ShowAllMenus(menus);
    else ApplyMenuRights(menus);
    CurrentCompDesc.clear();
    if (!CurrentCompCode.isEmpty()) {
        try {
            CurrentCompDesc = QueryValue(QStringLiteral("SELECT CompDesc FROM CompMast WHERE CompCode = ?"), {CurrentCompCode});
        } catch (const DbError&) {
        }
    }
    if (CurrentCompDesc.isEmpty()) CurrentCompDesc = CompanyName;
    WorkstationKey = workstationKey;
    WriteDayLogLine(QStringLiteral("Sign In ") + CurrentUserID + QStringLiteral(" (level ") + QString::number(CurrentUserLevel)
                    + QStringLiteral(") at ") + QSysInfo::machineHostName() + QStringLiteral(" ") + workstationKey);
    WriteAuditRow(QStringLiteral("Login"), QStringLiteral("Sign In"), CurrentCompCode, CurrentUserID,
                  QStringLiteral("Sign in at ") + QSysInfo::machineHostName() + QStringLiteral(" ") + workstationKey);
}
