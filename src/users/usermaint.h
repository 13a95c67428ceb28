#pragma once
// User records and their menu grants (user management).
#include <QString>
#include <QStringList>

struct UserRecord {
    QString userId;
    QString userName;
    QString compCode;            // home company
    QString userLevel;           // "Clerk", "Supervisor", "Manager", "Admin"
    QString userHP1;
    QStringList companies;       // allowed companies (gcc2, one code a line)
    bool allowEdit = false, allowDelete = false, allowDisc = false, allowCreditLimit = false;
    bool special = false, followUp = false, accessLoan = false, accessPayment = false;
    QString timeFrom, timeTo;    // sign-in window "hh:mm"; both empty = any time
    QStringList grants;          // menu control names
    // The items whose grants the saver chose among (the screen's list): grants of other
    // items are kept as they are stored.
    QStringList grantChoices;
};

// Loads a user and their grants; false when there is no such user. Throws DbError.
bool LoadUserRecord(const QString& userId, UserRecord* out);
// The first failed check's message (English or Chinese), or "" when the record may be saved.
// newPassword/confirm may be empty for a stored user (the digest is kept). box, when given,
// takes the name of the screen's box the message is about.
QString CheckUserRecord(const UserRecord& u, bool isNew, const QString& newPassword, const QString& confirm,
                        QString* box = nullptr);
// The level rule for the signed-in user: nobody gives a level above their own or changes a
// stored user of a higher level. The message, or "" when the save may go on. Throws DbError.
QString UserLevelRefusal(const UserRecord& u, bool isNew);
// Nobody removes themself or a user of a higher level. The message or "". Throws DbError.
QString UserRemovalRefusal(const QString& userId);
// Writes the user and their grants among grantChoices in one transaction, under the level
// rule; false with the refusal or the driver's text.
bool SaveUserRecord(const UserRecord& u, bool isNew, const QString& newPassword, QString* error);
// Removes the user and their grants under the level rule; false with the refusal or the
// driver's text.
bool DeleteUserRecord(const QString& userId, QString* error);
