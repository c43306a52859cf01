#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tandrel::standin {

// Members who can sign in (passwords kept only as salted PBKDF2 digests) and the access
// tokens handed out at sign-in.
class AccountStore {
  public:
    void addAccount(const std::string& memberId, const std::string& email,
                    const std::string& password);

    std::optional<std::string> authenticate(const std::string& email,
                                            const std::string& password) const;
    std::optional<std::string> memberByEmail(const std::string& email) const;

    std::string issueToken(const std::string& memberId);
    std::optional<std::string> memberForToken(const std::string& token) const;
    bool revoke(const std::string& token);
    void clearTokens() { tokens_.clear(); }

  private:
    struct Account {
        std::string memberId;
        std::string email;
        std::string salt;
        std::string digest;
    };
    const Account* find(const std::string& email) const;

    std::vector<Account> accounts_;
    std::map<std::string, std::string> tokens_;
};

}  // namespace tandrel::standin
