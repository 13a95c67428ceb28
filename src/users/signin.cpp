/*
 * Turns a typed user ID and password into the global sign-in state that the rest of the program
 * reads. SignIn turns away empty boxes, then runs checkSignIn inside RunAttempt, which checks the
 * install settings first and the UserMast row second. Refusals and database errors end in fail,
 * which resets the state, so a failed sign-in leaves no rights of an earlier user behind.
 * AfterSignIn is a separate step for after an Ok result, because it builds menus and log entries
 * from the globals that checkSignIn has set.
 */
#include "users/signin.h"
#include "core/companyvalues.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/logs.h"
#include "core/menus.h"
#include "users/attempts.h"
#include "users/password.h"
#include "users/rights.h"
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSysInfo>

namespace {

// Clears the company values along with the sign-in state, since both belong to the user who was
// signed in before.
SignInResult fail(SignInOutcome o, const QString& message)
{
    ResetSignInState();
    ResetCompanyValues();
    return {o, message, false};
}

bool flag(const Recordset& rs, int row, const char* col)
{
    // The column is looked up before it is read, so a table without it counts as the right being
    // off.
    return rs.indexOf(QString::fromLatin1(col)) >= 0 && rs.text(row, QString::fromLatin1(col)).trimmed() == QLatin1String("1");
}
}

int UserLevelNumber(const QString& levelText)
{
    const QStringList names = UserLevelNames();
    // The number is the position in UserLevelNames plus one: " manager " is trimmed, matches index
    // 2 and gives 3.
    for (int i = 0; i < names.size(); ++i)
        if (levelText.trimmed().compare(names.at(i), Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

// The order is the ranking. Inserting a name in the middle would shift the numbers of all levels
// after it, and UserFrm offers the same list for choice.
QStringList UserLevelNames()
{
    return {QStringLiteral("Clerk"), QStringLiteral("Supervisor"), QStringLiteral("Manager"), QStringLiteral("Admin")};
}

QString BuiltInAdminID() { return InstallSetting(QStringLiteral("BuiltInAdminID")).trimmed(); }

bool IsBuiltInAdmin(const QString& userId)
{
    const QString id = BuiltInAdminID();
    // An empty setting means there is no built-in administrator, so it must not be compared with
    // the typed ID.
    return !id.isEmpty() && SameUserId(userId, id);
}

bool InsideTimeWindow(const QString& from, const QString& to, const QTime& now)
{
    if (from.trimmed().isEmpty() && to.trimmed().isEmpty()) return true;
    // An empty end takes the fallback, so a window with only a start runs to the end of the day.
    // "8:30" is read by the first format and "8:30:15" by the second; text that fits neither
    // yields an invalid time, which is tested below.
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
    // An end given without seconds covers its whole minute: "17:30" becomes 17:30:59, so 17:30:45
    // is still inside. An end with seconds is kept as written.
    if (!to.trimmed().isEmpty() && to.trimmed().count(QLatin1Char(':')) == 1) t = QTime(t.hour(), t.minute(), 59);
    // Drops the milliseconds, as 17:30:59.500 would otherwise lie after an end of 17:30:59.
    const QTime n = QTime(now.hour(), now.minute(), now.second());
    // For 22:00 to 6:00 the start is later than the end, so the last line decides: 23:15 passes
    // the first test, 5:00 the second, and 12:00 neither. Equal ends, such as 8:00 to 8:00, leave
    // one minute.
    if (f <= t) return n >= f && n <= t;
    return n >= f || n <= t; // overnight
}

QString CompanyListFromGcc2(const QString& gcc2)
{
    QStringList out;
    for (QString code : gcc2.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts)) {
        code = code.trimmed();
        // Quotes inside a code are removed before it is wrapped in quotes, or they would break the
        // list. The test for empty follows, so a line holding only spaces or quotes adds nothing.
        // Lines A01, blank and B02 give "A01","B02".
        code.remove(QLatin1Char('"'));
        if (!code.isEmpty()) out << QLatin1Char('"') + code + QLatin1Char('"');
    }
    return out.join(QLatin1Char(','));
}

namespace {
// The password check of a sign-in, and the sign-in state it sets. Throws DbError.
SignInResult checkSignIn(const QString& userId, const QString& password)
{
    const QString digest = PasswordDigest(password);
    const QString wrong = QCoreApplication::translate("SignIn", "Invalid User ID or Password");
    const QString adminDigest = InstallSetting(QStringLiteral("BuiltInAdminDigest")).trimmed();
    // Runs before any UserMast query, so the built-in administrator can pass this check without a
    // row there. An empty digest setting switches this path off. If the ID matches but the digest
    // does not, the check goes on to UserMast as for other users.
    if (IsBuiltInAdmin(userId) && !adminDigest.isEmpty() && adminDigest.compare(digest, Qt::CaseInsensitive) == 0) {
        ResetSignInState();
        CurrentUserID = BuiltInAdminID();
        // One above Admin, which is 4 in UserLevelNames; AfterSignIn recognises the built-in
        // administrator by this number together with the ID.
        CurrentUserLevel = 5;
        CurrentUserName = CurrentUserID;
        UserAllowEdit = UserAllowDelete = UserAllowDisc = UserAllowCreditLimit = true;
        return {SignInOutcome::Ok, QString(), true};
    }
    // Every refusal looks the same on the screen and counts; the day log names the user
    // only when the typed ID is one (never a password typed into the user-ID box).
    auto refuse = [&](SignInOutcome o, const QString& knownUser, const QString& why) {
        // The reason goes only to the day log and the outcome only to the caller, while the screen
        // text stays the same.
        WriteDayLogLine(knownUser.isEmpty() ? QStringLiteral("Sign In refused for an unknown user ID")
                                            : QStringLiteral("Sign In refused for ") + knownUser + why);
        return fail(o, wrong);
    };
    const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM UserMast WHERE ") + SameUserIdSql(), {userId}, Conn2());
    // IDs stored before they compared without letter case may differ only in case:
    // the one typed exactly is meant.
    int row = rs.rowCount() == 1 ? 0 : -1;
    // With rows "Ann" and "ann", typing "ann" picks the second, while "ANN" picks none and is
    // refused. A single row is taken whatever its letter case.
    for (int i = 0; row < 0 && i < rs.rowCount(); ++i)
        if (rs.text(i, QStringLiteral("UserID")) == userId) row = i;
    // The name for the day log only. If several rows match but none exactly, the first one's
    // spelling is used.
    const QString known = rs.isEmpty() ? (IsBuiltInAdmin(userId) ? BuiltInAdminID() : QString())
                                       : rs.text(row < 0 ? 0 : row, QStringLiteral("UserID"));
    // The row test must come first, since a row of -1 cannot be read. Level and time window are
    // examined only once the password has matched.
    if (row < 0 || rs.text(row, QStringLiteral("UserDept")) != digest) return refuse(SignInOutcome::WrongCredentials, known, QString());
    const int level = UserLevelNumber(rs.text(row, QStringLiteral("UserLevel")));
    if (level == 0) return refuse(SignInOutcome::UnknownLevel, known, QStringLiteral(": user level is not set"));
    // The sign-in time window, by the server's clock.
    if (!InsideTimeWindow(rs.text(row, QStringLiteral("TimeFrom")), rs.text(row, QStringLiteral("TimeTo")), ServerNow().time()))
        return refuse(SignInOutcome::OutsideTimeWindow, known, QStringLiteral(": outside the sign-in time window"));
    // The reset comes after the last check and before the first assignment; placed later it would
    // wipe the values set here.
    ResetSignInState();
    // Takes the stored spelling, not the typed one, so logs and later queries carry the ID as
    // UserMast has it.
    CurrentUserID = rs.text(row, QStringLiteral("UserID"));
    CurrentUserName = rs.text(row, QStringLiteral("UserName"));
    CurrentUserLevel = level;
    CurrentCompCode = rs.text(row, QStringLiteral("CompCode"));
    UserCompanyList = CompanyListFromGcc2(rs.text(row, QStringLiteral("gcc2")));
    // The rights are copied once at sign-in, whereas CheckUserAccess reads the table at each call.
    UserAllowEdit = flag(rs, row, "AllowEdit");
    UserAllowDelete = flag(rs, row, "AllowDelete");
    UserAllowDisc = flag(rs, row, "AllowDisc");
    UserAllowCreditLimit = flag(rs, row, "AllowCreditLimit");
    UserSpecial = flag(rs, row, "Special");
    UserFollowUpFlag = flag(rs, row, "FollowUpFlag");
    return {SignInOutcome::Ok, QString(), false};
}
}

SignInResult SignIn(const QString& userId, const QString& password)
{
    // Empty boxes are refused before RunAttempt and therefore do not count as failed attempts.
    if (userId.isEmpty()) return fail(SignInOutcome::MissingUserID, QCoreApplication::translate("SignIn", "User ID is require"));
    if (password.isEmpty()) return fail(SignInOutcome::MissingPassword, QCoreApplication::translate("SignIn", "Password is require"));
    try {
        // The wait, the check and the count are one step per user ID: a user ID that failed
        // just before waits, and its password is not checked meanwhile.
        SignInResult result;
        const qint64 wait = RunAttempt(AttemptKind::SignIn, userId, [&] {
            // The lambda hands its full result out through the captured variable, while RunAttempt
            // learns only whether it was Ok.
            result = checkSignIn(userId, password);
            return result.outcome == SignInOutcome::Ok;
        });
        if (wait > 0) return fail(SignInOutcome::Waiting, AttemptWaitMessage(wait));
        return result;
    } catch (const DbError& e) {
        // A database error is shown with its own text instead of the wrong-password message, and
        // fail clears whatever state was set.
        return fail(SignInOutcome::Failure, QStringLiteral("an error occur during sign in\n") + e.text());
    }
}

void AfterSignIn(MenuState& menus, const QString& workstationKey)
{
    // Each sign-in starts from the menus of start-up, whoever signed in before.
    ResetSignInMenus(menus);
    // The exact comparison holds because checkSignIn copied CurrentUserID from BuiltInAdminID.
    if (CurrentUserLevel == 5 && CurrentUserID == BuiltInAdminID()) {
        ShowAllMenus(menus);
        LoadCompanyValues(CurrentCompCode);
    } else {
        ApplyMenuRights(menus); // loads the login company's AML/CFT values
    }
    // Cleared first so that a failed or empty lookup cannot leave the previous company's
    // description; CompanyName then stands in.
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
