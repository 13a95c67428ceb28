#pragma once
// Menu rights, the own-password check, rights columns and the co-signature check.
#include "core/menus.h" // the menu items and the sets that grants show
#include <QString>
#include <QStringList>

// Grants of CurrentUserID and the rule-based items. Errors in the rule steps are ignored.
void ApplyMenuRights(MenuState& m);

// True when the digest equals UserMast.UserDept of CurrentUserID (null = ""); no message.
bool CheckOwnPassword(const QString& digest);
// True when the UserMast row of CurrentUserID has 1 in the rights column; false for no row
// and for a column that is not one of the rights columns.
bool CheckUserAccess(const QString& column);
QStringList RightsColumns();
// The co-signature: one UserMast row with the user ID, the password's digest and the level
// Manager or Admin, who is not the signed-in user. The co-signer goes to the day log.
// A refusal counts as a failed co-signature of that user ID; after repeated ones the ID is
// refused until a wait has passed, and refusal receives the message (empty otherwise).
bool CoSignerApproved(const QString& userId, const QString& password, QString* refusal = nullptr);

// Password change checks, in their order.
enum class PasswordEntry { Ok, CurrentEmpty, NewEmpty, ConfirmEmpty, Mismatch };
PasswordEntry CheckPasswordEntries(const QString& current, const QString& fresh, const QString& confirm);
// Reads UserDept of a user: false when there is no row. Throws DbError.
bool ReadUserDigest(const QString& userId, QString* digest);
// Stores the digest of the new password in one transaction; false with the driver's text.
bool StoreUserDigest(const QString& userId, const QString& newPassword, QString* error);
