#pragma once
// Stored secrets: AES-256-GCM with the key of the database. The key itself is kept in
// kestrel.ini (SecretKey) of every workstation of that database; the database keeps only a
// check value of it (Systemast SecretKeyCheck), so that a workstation with another key or
// none refuses to encrypt instead of storing what the others cannot read.
// An encrypted value reads "enc1:" + base64(iv | ciphertext | tag); any other stored value
// is a clear one from before and is read as it is.
#include <QString>
#include <optional>

inline const QString kSecretPrefix = QStringLiteral("enc1:");
inline const QString kSecretKeySetting = QStringLiteral("SecretKey");            // kestrel.ini
inline const QString kSecretKeyCheckSetting = QStringLiteral("SecretKeyCheck");  // Systemast

bool IsEncryptedSecret(const QString& stored);
// The stored form of a secret, always encrypted (also a text that looks encrypted); the
// empty text stays empty. The first secret of a database makes its key: the check value
// goes into the database and the key into kestrel.ini, or neither. nullopt with a message
// (naming the kestrel.ini setting to copy) when this workstation's key is not the database's.
std::optional<QString> EncryptSecret(const QString& plain, QString* error = nullptr);
// The clear secret of a stored value; nullopt (with a message) when an encrypted value
// cannot be read with this workstation's key.
std::optional<QString> DecryptSecret(const QString& stored, QString* error = nullptr);

// A secret as a form holds it: the clear text, or (in unreadable) the stored form of a value
// this workstation's key cannot read, which the form shows as empty.
struct HeldSecret {
    QString clear;
    QString unreadable;
};
HeldSecret HoldStoredSecret(const QString& stored);
// The stored form of what a form holds: the unreadable stored value is written back as it
// is while nothing was typed; anything typed is encrypted.
std::optional<QString> StoreHeldSecret(const QString& typed, const QString& unreadable, QString* error = nullptr);

// The longest clear secret (in UTF-8 bytes) whose stored form fits a column of that size.
int SecretClearRoom(int storedSize);
