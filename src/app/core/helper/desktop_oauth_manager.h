#pragma once

#include <QUrl>

#include "app/core/helper/desktop_login_manager.h"
#include "app/core/helper/login_provider.h"
#include "app/core/helper/oauth_credentials.h"

namespace tandrel {

// The OAuth 2.0 authorization-code grant with PKCE (S256) over a loopback redirect: the browser
// signs the member in, the listener takes the code and the token endpoint exchanges it.
class DesktopOAuthManager : public DesktopLoginManager {
    Q_OBJECT
  public:
    static constexpr int kVerifierLength = 128;

    explicit DesktopOAuthManager(LoginProvider provider = LoginProvider::google,
                                 QObject* parent = nullptr);

    // Runs the whole flow; throws OAuthException when it fails or is replaced by a new one.
    QCoro::Task<OAuthCredentials> login();

    LoginProvider provider() const { return provider_; }

    // 128 characters from the 66 unreserved ones, drawn from the system's secure source.
    static QString generateCodeVerifier();
    // Base64url (no padding) of the SHA-256 digest of the verifier.
    static QString codeChallenge(const QString& verifier);
    // An unguessable value that ties the redirect to this flow.
    static QString generateState();
    QUrl authorizationUrl(const QUrl& redirect, const QString& verifier,
                          const QString& state) const;

  private:
    QCoro::Task<OAuthCredentials> _getOAuth2Client(QUrl redirectUri, QString state);
    QCoro::Task<OAuthCredentials> exchangeCode(QString code, QUrl redirectUri, QString verifier);

    LoginProvider provider_;
};

}  // namespace tandrel
