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
};

// Loads a user and their grants; false when there is no such user. Throws DbError.
bool LoadUserRecord(const QString& userId, UserRecord* out);
// The first failed check's message (English or Chinese), or "" when the record may be saved.
// newPassword/confirm may be empty for a stored user (the digest is kept).
QString CheckUserRecord(const UserRecord& u, bool isNew, const QString& newPassword, const QString& confirm);
// Writes the user and replaces their grants in one transaction; false with the driver's text.
bool SaveUserRecord(const UserRecord& u, bool isNew, const QString& newPassword, QString* error);
// Removes the user and their grants; false with the driver's text.
bool DeleteUserRecord(const QString& userId, QString* error);
