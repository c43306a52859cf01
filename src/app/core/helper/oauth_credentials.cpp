/*
 * Turns the token endpoint's JSON answer into credentials, or throws an OAuthException of kind
 * tokenExchange at the first field that breaks the rules. Required fields are checked before the
 * object is filled; the time of receipt is passed in, so the result depends on the arguments
 * alone.
 */
#include "app/core/helper/oauth_credentials.h"

#include "app/core/helper/oauth_exception.h"

namespace tandrel {

namespace {

[[noreturn]] void malformed(const QString& why) {
    throw OAuthException(OAuthException::Kind::tokenExchange,
                         QStringLiteral("Invalid OAuth response: ") + why);
}

// Absent and null both mean no value; any other type than text throws.
std::optional<QString> optionalText(const Json& body, const char* key) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        malformed(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    }
    return toQt(it->get<std::string>());
}

}  // namespace

OAuthCredentials OAuthCredentials::fromTokenResponse(const Json& body, const QString& tokenEndpoint,
                                                     const QStringList& requestedScopes,
                                                     const QDateTime& receivedAt) {
    if (!body.is_object()) {
        malformed(QStringLiteral("not a JSON object"));
    }
    // An "error" key fails the answer even when an access token stands beside it.
    if (body.contains("error")) {
        const auto error = optionalText(body, "error");
        malformed(QStringLiteral("error ") + error.value_or(QString()));
    }
    const auto accessToken = optionalText(body, "access_token");
    if (!accessToken) {
        malformed(QStringLiteral("missing \"access_token\""));
    }
    const auto tokenType = optionalText(body, "token_type");
    if (!tokenType || tokenType->compare(QLatin1String("bearer"), Qt::CaseInsensitive) != 0) {
        malformed(QStringLiteral("\"token_type\" is not bearer"));
    }
    OAuthCredentials credentials;
    credentials.accessToken = *accessToken;
    credentials.tokenEndpoint = tokenEndpoint;
    credentials.refreshToken = optionalText(body, "refresh_token");
    credentials.idToken = optionalText(body, "id_token");
    credentials.scopes = requestedScopes;
    // A granted scope list replaces the requested one; without it the requested scopes stand.
    // Doubled spaces add no empty entries.
    if (const auto scope = optionalText(body, "scope")) {
        credentials.scopes = scope->split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    if (auto it = body.find("expires_in"); it != body.end() && !it->is_null()) {
        if (!it->is_number_integer()) {
            malformed(QStringLiteral("\"expires_in\" is not an integer"));
        }
        // The lifetime is relative: 3600 received at 12:00 UTC expires at 13:00. Without the field
        // no expiration is set.
        credentials.expiration = receivedAt.addSecs(it->get<qint64>());
    }
    return credentials;
}

}  // namespace tandrel
