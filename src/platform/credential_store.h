#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

namespace tandrel {

// The access token in the operating system's credential store (Secret Service, KWallet,
// Keychain, Credential Manager), service "Tandrel.prod", account "accessToken". It is never
// written anywhere else. A failing store reads as "no token"; so does one that doesn't answer
// within `timeout()` (a locked keyring whose prompt nobody sees must not hold the sign-in, or
// every request, forever).
class CredentialStore : public QObject {
    Q_OBJECT
public:
    static CredentialStore& instance();

    QCoro::Task<std::optional<QString>> readToken();
    QCoro::Task<bool> writeToken(QString token);
    QCoro::Task<void> deleteToken();

    // Forgets the in-memory copy so the next read asks the store again.
    void clearCache();

    std::chrono::milliseconds timeout() const { return timeout_; }
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    // Long enough to type a password into the keyring's unlock prompt.
    static constexpr std::chrono::milliseconds kDefaultTimeout{30000};

    static constexpr const char* kService = "Tandrel.prod";
    static constexpr const char* kAccount = "accessToken";

private:
    CredentialStore() = default;

    std::optional<QString> cached_;
    bool cacheValid_ = false;
    // Incremented by every write and delete so a read that finishes late can't revive a token.
    quint64 generation_ = 0;
    std::chrono::milliseconds timeout_ = kDefaultTimeout;
};

}  // namespace tandrel
