#pragma once
// Sign-in against UserMast or as the built-in administrator, and the sign-in state.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class MenuState;

// UserLevel texts and their numbers.
int UserLevelNumber(const QString& levelText);       // 0 for an unknown text
QStringList UserLevelNames();                         // "Clerk", "Supervisor", "Manager", "Admin"

// The built-in administrator (kestrel.ini: BuiltInAdminID, BuiltInAdminDigest).
QString BuiltInAdminID();
bool IsBuiltInAdmin(const QString& userId);           // exact comparison, letter case included

// A sign-in time window "hh:mm" to "hh:mm"; both empty = any time; from after to = overnight.
bool InsideTimeWindow(const QString& from, const QString& to, const QTime& now);

// gcc2 (one code a line) as UserCompanyList: each code in double quotes, comma-joined.
QString CompanyListFromGcc2(const QString& gcc2);

enum class SignInOutcome { Ok, MissingUserID, MissingPassword, WrongCredentials, OutsideTimeWindow, UnknownLevel, Failure };
struct SignInResult {
    SignInOutcome outcome = SignInOutcome::Failure;
    QString message;          // for the screen, in the workstation's language
    bool builtInAdmin = false;
};

// Checks the user ID and password and sets the sign-in state; any failure clears it.
// Repeated failures wait longer before each check (see SetSignInSleeper).
SignInResult SignIn(const QString& userId, const QString& password);
// The sign-in success step: menus (ShowAllMenus or ApplyMenuRights), company description,
// workstation key, day-log line and audit row.
void AfterSignIn(MenuState& menus, const QString& workstationKey);

// The wait before a sign-in check after n failures in a row (milliseconds).
int SignInDelayMs(int failures);
int SignInFailures();
void ResetSignInFailures();
// How the wait is spent (tests record it instead of sleeping); returns the previous one.
using SignInSleeper = std::function<void(int ms)>;
SignInSleeper SetSignInSleeper(SignInSleeper s);

