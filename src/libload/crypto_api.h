#pragma once

#include <openssl/evp.h>

#include <QString>

// Every libcrypto function the program calls. Calls go through CryptoApi so that no binary of
// ours links libcrypto: it is opened when the first chat message is encrypted.
#define TANDREL_CRYPTO_FUNCTIONS(X)                                                               \
    X(EVP_CIPHER_CTX_free) X(EVP_CIPHER_CTX_new) X(EVP_EncryptFinal_ex) X(EVP_EncryptInit_ex)    \
    X(EVP_EncryptUpdate) X(EVP_aes_256_cbc)

namespace tandrel {

struct CryptoApi {
#define TANDREL_CRYPTO_SLOT(name) decltype(&::name) name = nullptr;
    TANDREL_CRYPTO_FUNCTIONS(TANDREL_CRYPTO_SLOT)
#undef TANDREL_CRYPTO_SLOT
};

// The opened library (from any thread). Throws std::runtime_error when it cannot be opened.
const CryptoApi& crypto();

}  // namespace tandrel
