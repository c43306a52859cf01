/*
 * Keeps accounts and access tokens in memory. A password is turned into a salted digest when the
 * account is added, and authenticate repeats that derivation to compare. Tokens live in a separate
 * map from token to member id. The class does no locking, so callers must serialise access
 * themselves.
 */
#include "account_store.h"

#include "ascii_text.h"
#include "crypto.h"

namespace tandrel::standin {

void AccountStore::addAccount(const std::string& memberId, const std::string& email,
                              const std::string& password) {
    // Each account gets its own salt, so equal passwords yield different digests. The salt is
    // stored because authenticate needs it again.
    std::string salt = Crypto::randomBytes(16);
    accounts_.push_back({memberId, asciiLower(email), salt, Crypto::pbkdf2(password, salt)});
}

const AccountStore::Account* AccountStore::find(const std::string& email) const {
    std::string wanted = asciiLower(email);
    for (const Account& account : accounts_) {
        if (account.email == wanted)
            return &account;
    }
    return nullptr;
}

std::optional<std::string> AccountStore::authenticate(const std::string& email,
                                                      const std::string& password) const {
    const Account* account = find(email);
    if (!account)
        return std::nullopt;
    if (!Crypto::constantTimeEquals(Crypto::pbkdf2(password, account->salt), account->digest)) {
        return std::nullopt;
    }
    return account->memberId;
}

std::optional<std::string> AccountStore::memberByEmail(const std::string& email) const {
    const Account* account = find(email);
    if (!account)
        return std::nullopt;
    return account->memberId;
}

std::string AccountStore::issueToken(const std::string& memberId) {
    // 32 random bytes become 64 hex digits. Earlier tokens of the member are kept, so several
    // sessions can exist at once.
    std::string token = Crypto::randomHex(32);
    tokens_[token] = memberId;
    return token;
}

std::optional<std::string> AccountStore::memberForToken(const std::string& token) const {
    auto it = tokens_.find(token);
    if (it == tokens_.end())
        return std::nullopt;
    return it->second;
}

bool AccountStore::revoke(const std::string& token) {
    return tokens_.erase(token) > 0;
}

}  // namespace tandrel::standin
