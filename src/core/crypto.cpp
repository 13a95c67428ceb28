#include "core/crypto.h"
#include <QLibrary>
#include <openssl/opensslv.h>
#include <type_traits>

namespace {
struct LoadedCrypto {
    CryptoFunctions functions;
    QString error;
    bool ok = false;
};

LoadedCrypto load()
{
    LoadedCrypto out;
    QLibrary lib;
    // The libcrypto of the headers the program was built with.
    for (const auto& [name, version] : {std::pair{"crypto", OPENSSL_VERSION_MAJOR}, std::pair{"crypto", -1},
                                        std::pair{"libcrypto", -1}}) {
        lib.setFileNameAndVersion(QString::fromLatin1(name), version);
        if (lib.load()) break;
    }
    if (!lib.isLoaded()) {
        out.error = QStringLiteral("libcrypto cannot be loaded: ") + lib.errorString();
        return out;
    }
    QString missing;
    auto resolve = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(lib.resolve(name));
        if (!fn && missing.isEmpty()) missing = QString::fromLatin1(name);
    };
    CryptoFunctions& f = out.functions;
    resolve(f.MD_CTX_new, "EVP_MD_CTX_new");
    resolve(f.MD_CTX_free, "EVP_MD_CTX_free");
    resolve(f.DigestInit_ex, "EVP_DigestInit_ex");
    resolve(f.DigestUpdate, "EVP_DigestUpdate");
    resolve(f.DigestFinal_ex, "EVP_DigestFinal_ex");
    resolve(f.md5, "EVP_md5");
    resolve(f.sha256, "EVP_sha256");
    resolve(f.hmac, "HMAC");
    resolve(f.rand_bytes, "RAND_bytes");
    resolve(f.aes_256_gcm, "EVP_aes_256_gcm");
    resolve(f.CIPHER_CTX_new, "EVP_CIPHER_CTX_new");
    resolve(f.CIPHER_CTX_free, "EVP_CIPHER_CTX_free");
    resolve(f.CIPHER_CTX_ctrl, "EVP_CIPHER_CTX_ctrl");
    resolve(f.EncryptInit_ex, "EVP_EncryptInit_ex");
    resolve(f.EncryptUpdate, "EVP_EncryptUpdate");
    resolve(f.EncryptFinal_ex, "EVP_EncryptFinal_ex");
    resolve(f.DecryptInit_ex, "EVP_DecryptInit_ex");
    resolve(f.DecryptUpdate, "EVP_DecryptUpdate");
    resolve(f.DecryptFinal_ex, "EVP_DecryptFinal_ex");
    if (!missing.isEmpty()) {
        out.error = QStringLiteral("libcrypto has no ") + missing;
        return out;
    }
    out.ok = true; // loaded for the rest of the run (QLibrary does not unload it)
    return out;
}
}

const CryptoFunctions* Crypto(QString* error)
{
    static const LoadedCrypto loaded = load();
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}
