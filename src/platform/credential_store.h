#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace tandrel {

// The access token in the operating system's credential store (Secret Service, KWallet,
// Keychain, Credential Manager), service "Tandrel.prod", account "accessToken". It is never
// written anywhere else. A failing store reads as "no token".
class CredentialStore : public QObject {
    Q_OBJECT
public:
    static CredentialStore& instance();

    QCoro::Task<std::optional<QString>> readToken();
    QCoro::Task<bool> writeToken(QString token);
    QCoro::Task<void> deleteToken();

    // Forgets the in-memory copy so the next read asks the store again.
    void clearCache();

    static constexpr const char* kService = "Tandrel.prod";
    static constexpr const char* kAccount = "accessToken";

private:
    CredentialStore() = default;

    std::optional<QString> cached_;
    bool cacheValid_ = false;
    // Incremented by every write and delete so a read that finishes late can't revive a token.
    quint64 generation_ = 0;
};

}  // namespace tandrel
