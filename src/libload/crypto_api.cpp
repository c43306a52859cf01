/*
 * Gives access to libcrypto through a table of function pointers, filled from the library whose
 * major version matches the OpenSSL headers used for the build.
 */
#include "libload/crypto_api.h"

#include <openssl/opensslv.h>

#include "libload/library_set.h"

// The # operator does not expand its argument, so the name passes through a second macro first: a
// major version of 3 gives "libcrypto.so.3".
#define TANDREL_CRYPTO_STRINGIFY(x) #x
#define TANDREL_CRYPTO_SONAME(major) "libcrypto.so." TANDREL_CRYPTO_STRINGIFY(major)

namespace tandrel {

namespace {

void resolveAll(LibrarySet& libraries, CryptoApi& api) {
// Runs once per function in the list and stores each in the member of the same name, so a listed
// function needs such a member.
#define TANDREL_CRYPTO_RESOLVE(name) libraries.resolve(api.name, #name);
    TANDREL_CRYPTO_FUNCTIONS(TANDREL_CRYPTO_RESOLVE)
#undef TANDREL_CRYPTO_RESOLVE
}

}  // namespace

const CryptoApi& crypto() {
    static const LazyApi<CryptoApi> api("the OpenSSL library (libcrypto)",
                                        {TANDREL_CRYPTO_SONAME(OPENSSL_VERSION_MAJOR)},
                                        &resolveAll);
    return api.get();
}

}  // namespace tandrel
