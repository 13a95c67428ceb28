#include "lookup/secrets.h"
#include "core/install.h"
#include <QByteArray>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <memory>

namespace {
constexpr int kKeyBytes = 32;
constexpr int kIvBytes = 12;
constexpr int kTagBytes = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The installation's key; made and stored on first use when kestrel.ini has none.
std::optional<QByteArray> secretKey(bool create, QString* error)
{
    QByteArray key = QByteArray::fromBase64(InstallSetting(kSecretKeySetting).toLatin1());
    if (key.size() == kKeyBytes) return key;
    if (!key.isEmpty() || !create) {
        if (error) *error = QStringLiteral("The secret key of kestrel.ini is missing or invalid.");
        return std::nullopt;
    }
    key.resize(kKeyBytes);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeyBytes) != 1) {
        if (error) *error = QStringLiteral("No random key could be made.");
        return std::nullopt;
    }
    SetInstallSetting(kSecretKeySetting, QString::fromLatin1(key.toBase64()));
    return key;
}
}

bool IsEncryptedSecret(const QString& stored)
{
    return stored.startsWith(kSecretPrefix);
}

std::optional<QString> EncryptSecret(const QString& plain, QString* error)
{
    if (plain.isEmpty()) return QString();
    const auto key = secretKey(true, error);
    if (!key) return std::nullopt;
    QByteArray iv(kIvBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), kIvBytes) != 1) {
        if (error) *error = QStringLiteral("No random value could be made.");
        return std::nullopt;
    }
    const QByteArray in = plain.toUtf8();
    QByteArray out(in.size() + kTagBytes, '\0');
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0, total = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIvBytes, nullptr) == 1
        && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key->constData()),
                              reinterpret_cast<const unsigned char*>(iv.constData())) == 1
        && EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                             reinterpret_cast<const unsigned char*>(in.constData()), int(in.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &len) == 1;
    total += len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes,
                                   reinterpret_cast<unsigned char*>(out.data()) + total) == 1;
    if (!ok) {
        if (error) *error = QStringLiteral("The secret could not be encrypted.");
        return std::nullopt;
    }
    out.resize(total + kTagBytes);
    return kSecretPrefix + QString::fromLatin1((iv + out).toBase64());
}

std::optional<QString> DecryptSecret(const QString& stored, QString* error)
{
    if (!IsEncryptedSecret(stored)) return stored;
    const QByteArray raw = QByteArray::fromBase64(stored.mid(kSecretPrefix.size()).toLatin1());
    if (raw.size() < kIvBytes + kTagBytes) {
        if (error) *error = QStringLiteral("The stored secret is damaged.");
        return std::nullopt;
    }
    const auto key = secretKey(false, error);
    if (!key) return std::nullopt;
    const QByteArray iv = raw.left(kIvBytes);
    const QByteArray tag = raw.right(kTagBytes);
    const QByteArray body = raw.mid(kIvBytes, raw.size() - kIvBytes - kTagBytes);
    QByteArray out(body.size() + 16, '\0');
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0, total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIvBytes, nullptr) == 1
        && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key->constData()),
                              reinterpret_cast<const unsigned char*>(iv.constData())) == 1
        && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                             reinterpret_cast<const unsigned char*>(body.constData()), int(body.size())) == 1;
    total = len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes,
                                   const_cast<char*>(tag.constData())) == 1
        && EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &len) == 1;
    if (!ok) {
        if (error) *error = QStringLiteral("The stored secret cannot be read with this installation's key.");
        return std::nullopt;
    }
    total += len;
    out.resize(total);
    return QString::fromUtf8(out);
}
