#pragma once
// Sign-in against UserMast or as the built-in administrator, and the sign-in state.
#include "core/userid.h"
#include <QDateTime>
#include <QString>
#include <QStringList>

class MenuState;

// UserLevel texts and their numbers.
int UserLevelNumber(const QString& levelText);       // 0 for an unknown text
QStringList UserLevelNames();                         // "Clerk", "Supervisor", "Manager", "Admin"

// User IDs compare without letter case: SameUserIdSql, SameUserId.

// The built-in administrator (kestrel.ini: BuiltInAdminID, BuiltInAdminDigest).
QString BuiltInAdminID();
bool IsBuiltInAdmin(const QString& userId);           // without letter case, as every user ID

// A sign-in time window "hh:mm" to "hh:mm"; both empty = any time; from after to = overnight.
bool InsideTimeWindow(const QString& from, const QString& to, const QTime& now);

// gcc2 (one code a line) as UserCompanyList: each code in double quotes, comma-joined.
QString CompanyListFromGcc2(const QString& gcc2);

enum class SignInOutcome { Ok, MissingUserID, MissingPassword, WrongCredentials, OutsideTimeWindow, UnknownLevel,
                           Waiting, Failure };
struct SignInResult {
    SignInOutcome outcome = SignInOutcome::Failure;
    QString message;          // for the screen, in the workstation's language
    bool builtInAdmin = false;
};

// Checks the user ID and password and sets the sign-in state; any failure clears it.
// A wrong password, a sign-in outside the user's time window and a user without a level
// all give the one message "Invalid User ID or Password" and count as a failure of that
// user ID; after repeated failures the user ID is refused (Waiting) until a wait has passed.
SignInResult SignIn(const QString& userId, const QString& password);
// The sign-in success step: the menus from their start state (ShowAllMenus or
// ApplyMenuRights), the login company's AML/CFT values, company description, workstation
// key, day-log line and audit row.
void AfterSignIn(MenuState& menus, const QString& workstationKey);
