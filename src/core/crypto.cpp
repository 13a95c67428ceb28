/*
 * Loads libcrypto at run time and hands out a table of its functions. load tries the library
 * names, resolves each entry by its exported name and accepts the table only when the library
 * reports it complete. Crypto runs load once and returns the kept result, so a caller gets a full
 * table or null.
 */
#include "core/crypto.h"
#include "core/latelib.h"
#include <openssl/opensslv.h>

namespace {
struct LoadedCrypto {
    CryptoFunctions functions;
    QString error;
    bool ok = false;
};

LoadedCrypto load()
{
    LoadedCrypto out;
    LateLibrary lib;
    // The libcrypto of the headers the program was built with.
    if (!lib.load({{"crypto", OPENSSL_VERSION_MAJOR}, {"crypto", -1}, {"libcrypto", -1}}, QStringLiteral("libcrypto"))) {
        out.error = lib.error();
        return out;
    }
    auto resolve = [&](auto& fn, const char* name) { lib.resolve(fn, name); };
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
    // The resolve calls above return nothing that is looked at, so this one check covers them all;
    // a new symbol must be resolved before it.
    if (!lib.complete()) {
        out.error = lib.error();
        return out;
    }
    out.ok = true;
    return out;
}
}

const CryptoFunctions* Crypto(QString* error)
{
    // C++ runs this initialiser once even when several threads arrive together. A failure is kept
    // too and is not retried.
    static const LoadedCrypto loaded = load();
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}
