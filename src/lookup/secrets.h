#pragma once
// Stored secrets: AES-256-GCM with the key of kestrel.ini (SecretKey). An encrypted value
// reads "enc1:" + base64(iv | ciphertext | tag); any other stored value is a clear one
// from before and is read as it is.
#include <QString>
#include <optional>

inline const QString kSecretPrefix = QStringLiteral("enc1:");
inline const QString kSecretKeySetting = QStringLiteral("SecretKey");

bool IsEncryptedSecret(const QString& stored);
// The stored form of a secret; the empty text stays empty. nullopt (with a message) when
// no key can be had.
std::optional<QString> EncryptSecret(const QString& plain, QString* error = nullptr);
// The clear secret of a stored value; nullopt (with a message) when an encrypted value
// cannot be read with the installation's key.
std::optional<QString> DecryptSecret(const QString& stored, QString* error = nullptr);
