#include "users/password.h"
#include <QByteArray>
#include "core/crypto.h"

QString PasswordDigest(const QString& text)
{
    bool latin1 = true;
    for (const QChar c : text)
        if (c.unicode() > 0xFF) {
            latin1 = false;
            break;
        }
    // toLatin1() would turn every other character into '?', so that any two such passwords
    // of one length had one digest.
    const QByteArray bytes = latin1 ? text.toLatin1() : text.toUtf8();
    const CryptoFunctions* c = Crypto();
    if (!c) return QString();
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_MD_CTX* ctx = c->MD_CTX_new();
    bool ok = ctx && c->DigestInit_ex(ctx, c->md5(), nullptr) == 1
        && c->DigestUpdate(ctx, bytes.constData(), size_t(bytes.size())) == 1
        && c->DigestFinal_ex(ctx, md, &len) == 1;
    c->MD_CTX_free(ctx);
    if (!ok) return QString();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(md), int(len)).toHex().toUpper());
}
