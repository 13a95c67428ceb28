#pragma once
// OpenSSL's libcrypto, loaded on first use (the first password digest, the first stored
// secret) rather than with the program: the start-up does not wait for it.
#include <QString>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

struct CryptoFunctions {
    decltype(&EVP_MD_CTX_new) MD_CTX_new = nullptr;
    decltype(&EVP_MD_CTX_free) MD_CTX_free = nullptr;
    decltype(&EVP_DigestInit_ex) DigestInit_ex = nullptr;
    decltype(&EVP_DigestUpdate) DigestUpdate = nullptr;
    decltype(&EVP_DigestFinal_ex) DigestFinal_ex = nullptr;
    decltype(&EVP_md5) md5 = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&HMAC) hmac = nullptr;
    decltype(&RAND_bytes) rand_bytes = nullptr;
    decltype(&EVP_aes_256_gcm) aes_256_gcm = nullptr;
    decltype(&EVP_CIPHER_CTX_new) CIPHER_CTX_new = nullptr;
    decltype(&EVP_CIPHER_CTX_free) CIPHER_CTX_free = nullptr;
    decltype(&EVP_CIPHER_CTX_ctrl) CIPHER_CTX_ctrl = nullptr;
    decltype(&EVP_EncryptInit_ex) EncryptInit_ex = nullptr;
    decltype(&EVP_EncryptUpdate) EncryptUpdate = nullptr;
    decltype(&EVP_EncryptFinal_ex) EncryptFinal_ex = nullptr;
    decltype(&EVP_DecryptInit_ex) DecryptInit_ex = nullptr;
    decltype(&EVP_DecryptUpdate) DecryptUpdate = nullptr;
    decltype(&EVP_DecryptFinal_ex) DecryptFinal_ex = nullptr;
};
// libcrypto, loaded once (from any thread); null when it cannot be loaded, with the reason in
// error.
const CryptoFunctions* Crypto(QString* error = nullptr);
