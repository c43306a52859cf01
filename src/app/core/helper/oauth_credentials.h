#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/json.h"

namespace tandrel {

// What the token endpoint granted.
struct OAuthCredentials {
    QString accessToken;
    std::optional<QString> refreshToken;
    std::optional<QString> idToken;
    QString tokenEndpoint;
    QStringList scopes;
    std::optional<QDateTime> expiration;

    // Reads a token answer: a JSON object with `access_token` and `token_type` "bearer" (any
    // case); `expires_in`, `refresh_token`, `id_token` and `scope` when present. Anything else
    // throws OAuthException.
    static OAuthCredentials fromTokenResponse(const Json& body, const QString& tokenEndpoint,
                                              const QStringList& requestedScopes,
                                              const QDateTime& receivedAt);
};

}  // namespace tandrel
