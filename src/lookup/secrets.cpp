/*
 * Turns secrets into their stored form and back, and decides whether this workstation may encrypt
 * for the current database at all. EncryptSecret first goes through databaseKey, which compares
 * the ini file's key with the check value in the database and, where the database has none,
 * registers a key. DecryptSecret takes the ini key directly and lets the GCM tag decide whether it
 * fits, asking the database only to word a better message. HoldStoredSecret and StoreHeldSecret
 * wrap the two for forms, so that a value this workstation cannot read survives a load and a save.
 */
#include "lookup/secrets.h"
#include "core/crypto.h"
#include "core/db.h"
#include "core/dialect.h"
#include "core/install.h"
#include "core/settings.h"
#include <QDir>
#include <QByteArray>
#include <memory>

namespace {
constexpr int kKeyBytes = 32;
constexpr int kIvBytes = 12;
constexpr int kTagBytes = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QString copyAdvice()
{
    return QStringLiteral("Copy the %1 line of kestrel.ini from a workstation that uses this database into %2.")
        .arg(kSecretKeySetting, QDir::toNativeSeparators(InstallIniPath()));
}

// The check value of a key: an HMAC of a fixed text, which does not give the key away.
QString checkValue(const QByteArray& key)
{
    // Changing this text changes the check value of every key, so each workstation would be
    // refused by a database that already holds one.
    static const QByteArray text("Kestrel stored secrets key");
    const CryptoFunctions* c = Crypto();
    if (!c) return QString();
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    c->hmac(c->sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char*>(text.constData()),
         size_t(text.size()), mac, &len);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(mac), int(len)).toBase64());
}

// present without key means that the setting has a value which is no usable key; keyRefusal words
// that case differently from a missing setting.
struct IniKey {
    bool present = false;   // the setting has a value
    std::optional<QByteArray> key;
};

IniKey iniKey()
{
    IniKey k;
    const QString raw = InstallSetting(kSecretKeySetting).trimmed();
    k.present = !raw.isEmpty();
    // Strict decoding: a stray character makes the setting invalid instead of being skipped and
    // giving a different key. A 32-byte key is 44 base64 characters.
    const auto decoded = QByteArray::fromBase64Encoding(raw.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (k.present && decoded && decoded.decoded.size() == kKeyBytes) k.key = decoded.decoded;
    return k;
}

// Why this workstation's key is not the database's one.
QString keyRefusal(const IniKey& k)
{
    if (!k.present)
        return QStringLiteral("This workstation has no key for the secrets of this database. ") + copyAdvice();
    if (!k.key)
        return QStringLiteral("The %1 setting of kestrel.ini is not a valid key. ").arg(kSecretKeySetting) + copyAdvice();
    return QStringLiteral("The %1 setting of kestrel.ini is not the key of this database. ").arg(kSecretKeySetting) + copyAdvice();
}

QString databaseCheck() { return ReadSetting(kSecretKeyCheckSetting).trimmed(); }

// The database's key for encrypting: this workstation's key when the database knows it. A
// database that knows no key yet takes this workstation's, or a new one.
std::optional<QByteArray> databaseKey(QString* error)
{
    auto refuse = [&](const QString& text) -> std::optional<QByteArray> {
        if (error) *error = text;
        return std::nullopt;
    };
    QString noCrypto;
    const CryptoFunctions* c = Crypto(&noCrypto);
    if (!c) return refuse(noCrypto);
    const IniKey k = iniKey();
    try {
        QString check = databaseCheck();
        // Once the database holds a check value, only the matching key will do; nothing is
        // generated or overwritten on this path.
        if (!check.isEmpty()) {
            if (k.key && checkValue(*k.key) == check) return k.key;
            return refuse(keyRefusal(k));
        }
        // A malformed setting is refused rather than replaced, so a mistyped key stays in the file
        // to be corrected.
        if (k.present && !k.key) return refuse(keyRefusal(k));
        QByteArray key;
        const bool fresh = !k.key;
        if (fresh) {
            key.resize(kKeyBytes);
            if (c->rand_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeyBytes) != 1)
                return refuse(QStringLiteral("No random key could be made."));
        } else {
            key = *k.key;
        }
        const DbKind kind = Db::kind();
        // The insert does nothing when the row already exists, so of two workstations registering
        // at once only one gets a row count above 0.
        const QString insert = Dialect::insertIgnore(kind, QStringLiteral("Systemast"), QStringLiteral("Param, Value"),
                                                     QStringLiteral("?, ?"), QStringLiteral("Param = ?"));
        QVariantList binds{kSecretKeyCheckSetting, checkValue(key)};
        // For SQL Server the setting's name is bound once more, for the third placeholder, the one
        // in the "Param = ?" condition.
        if (kind == DbKind::SqlServer) binds << kSecretKeyCheckSetting;
        // The check value and kestrel.ini are written together: a key the file did not take
        // is not left in the database.
        Transaction tx;
        if (Exec(insert, binds) > 0) {
            QString written;
            if (fresh && !SetInstallSetting(kSecretKeySetting, QString::fromLatin1(key.toBase64()), &written)) {
                tx.rollback();
                return refuse(QStringLiteral("No key for the secrets of this database was made: ") + written);
            }
            tx.commit();
            return key;
        }
        // No row was added, so the transaction has nothing to keep and ends before the check value
        // is read again.
        tx.commit();
        // Another workstation gave the database its key first.
        check = databaseCheck();
        // A key that was already in the ini file may be the very one the other workstation
        // registered. A fresh one is dropped here: it was never written to the file.
        if (!fresh && checkValue(key) == check) return key;
        return refuse(keyRefusal(k));
    } catch (const DbError& e) {
        return refuse(QStringLiteral("The key for the secrets of this database cannot be checked: ") + e.text());
    }
}
}

bool IsEncryptedSecret(const QString& stored)
{
    return stored.startsWith(kSecretPrefix);
}

// Returns the prefix and the base64 of iv, ciphertext and tag. Ten bytes of clear text give 12 +
// 10 + 16 = 38 bytes, so 52 base64 characters and 57 with the prefix.
std::optional<QString> EncryptSecret(const QString& plain, QString* error)
{
    if (plain.isEmpty()) return QString();
    const auto key = databaseKey(error);
    if (!key) return std::nullopt;
    const CryptoFunctions* c = Crypto(error); // loaded: databaseKey needed it
    if (!c) return std::nullopt;
    QByteArray iv(kIvBytes, '\0');
    // GCM must not see the same iv twice under one key, so each call draws a new one; the same
    // secret therefore gives a different stored text each time.
    if (c->rand_bytes(reinterpret_cast<unsigned char*>(iv.data()), kIvBytes) != 1) {
        if (error) *error = QStringLiteral("No random value could be made.");
        return std::nullopt;
    }
    const QByteArray in = plain.toUtf8();
    // GCM does not pad: the ciphertext is as long as the input, and the extra bytes take the tag
    // behind it.
    QByteArray out(in.size() + kTagBytes, '\0');
    CipherCtx ctx(c->CIPHER_CTX_new(), c->CIPHER_CTX_free);
    int len = 0, total = 0;
    // The order matters to OpenSSL: the cipher first, then the iv length, and only then the key
    // and iv. The && chain stops at the first failure, and ctx frees itself on each return.
    bool ok = ctx && c->EncryptInit_ex(ctx.get(), c->aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && c->CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIvBytes, nullptr) == 1
        && c->EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key->constData()),
                              reinterpret_cast<const unsigned char*>(iv.constData())) == 1
        && c->EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                             reinterpret_cast<const unsigned char*>(in.constData()), int(in.size())) == 1;
    total = len;
    ok = ok && c->EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &len) == 1;
    total += len;
    // The tag exists only after EncryptFinal_ex has succeeded.
    ok = ok && c->CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes,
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
    // Exactly 28 bytes, an iv and a tag around an empty body, still pass; anything shorter could
    // not be split below.
    if (raw.size() < kIvBytes + kTagBytes) {
        if (error) *error = QStringLiteral("The stored secret is damaged.");
        return std::nullopt;
    }
    const IniKey k = iniKey();
    auto unreadable = [&](const QString& why) -> std::optional<QString> {
        // Without an error target the database is not asked, so HoldStoredSecret costs no query
        // for an unreadable value.
        if (!error) return std::nullopt;
        *error = why;
        // Say which setting to copy when the database knows another key.
        try {
            const QString check = databaseCheck();
            // A failing lookup is swallowed, which leaves the first reason in place.
            if (!check.isEmpty() && (!k.key || checkValue(*k.key) != check)) *error = keyRefusal(k);
        } catch (const DbError&) {
        }
        return std::nullopt;
    };
    if (!k.key) return unreadable(QStringLiteral("This workstation has no key for the stored secrets."));
    QString noCrypto;
    const CryptoFunctions* c = Crypto(&noCrypto);
    if (!c) return unreadable(noCrypto);
    const auto key = k.key;
    const QByteArray iv = raw.left(kIvBytes);
    const QByteArray tag = raw.right(kTagBytes);
    const QByteArray body = raw.mid(kIvBytes, raw.size() - kIvBytes - kTagBytes);
    QByteArray out(body.size() + 16, '\0');
    CipherCtx ctx(c->CIPHER_CTX_new(), c->CIPHER_CTX_free);
    int len = 0, total = 0;
    bool ok = ctx && c->DecryptInit_ex(ctx.get(), c->aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && c->CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIvBytes, nullptr) == 1
        && c->DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key->constData()),
                              reinterpret_cast<const unsigned char*>(iv.constData())) == 1
        && c->DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                             reinterpret_cast<const unsigned char*>(body.constData()), int(body.size())) == 1;
    total = len;
    // The tag has to be set before DecryptFinal_ex, which fails when key, iv, ciphertext and tag
    // do not belong together. The bytes in out count as the secret only after that, hence the
    // check before they are used.
    ok = ok && c->CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes,
                                   const_cast<char*>(tag.constData())) == 1
        && c->DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &len) == 1;
    if (!ok) return unreadable(QStringLiteral("The stored secret cannot be read with this workstation's key."));
    total += len;
    out.resize(total);
    return QString::fromUtf8(out);
}

HeldSecret HoldStoredSecret(const QString& stored)
{
    HeldSecret h;
    if (const auto clear = DecryptSecret(stored)) h.clear = *clear;
    else h.unreadable = stored;
    return h;
}

std::optional<QString> StoreHeldSecret(const QString& typed, const QString& unreadable, QString* error)
{
    // An empty box over an unreadable value means "untouched", not "cleared". With nothing
    // unreadable, EncryptSecret turns the empty text into an empty stored value.
    if (typed.isEmpty() && !unreadable.isEmpty()) return unreadable;
    return EncryptSecret(typed, error);
}

int SecretClearRoom(int storedSize)
{
    // prefix + base64 of (iv | ciphertext | tag); the ciphertext is as long as the clear text.
    const int base64 = storedSize - int(kSecretPrefix.size());
    // Only whole groups of four characters count. A column of 255 leaves 250, so 62 groups or 186
    // bytes, less 28 for iv and tag: 158. A column of 37 would give 24 - 28, which becomes 0.
    return qMax(0, base64 / 4 * 3 - kIvBytes - kTagBytes);
}
