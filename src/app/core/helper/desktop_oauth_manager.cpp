/*
 * Carries out the authorization-code exchange from start to finish. login() draws a state and
 * opens the listener for it, _getOAuth2Client() draws the verifier, sends the browser to
 * authorizationUrl() and awaits the redirect, and exchangeCode() trades the returned code for
 * tokens. The state comes back through the browser, whereas the verifier stays in the process
 * until the token request; the browser sees just its hash. The same redirect address has to appear
 * in both requests.
 */
#include "app/core/helper/desktop_oauth_manager.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrlQuery>

#include "app/core/helper/oauth_exception.h"
#include "app/network/json_accepting_http_client.h"
#include "flavors/settings.h"
#include "platform/json_parse.h"

namespace tandrel {

namespace {

constexpr char kUnreserved[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
// sizeof counts the terminating zero, so 67 - 1 leaves the 66 usable characters.
constexpr int kUnreservedCount = sizeof(kUnreserved) - 1;
static_assert(kUnreservedCount == 66);

}  // namespace

DesktopOAuthManager::DesktopOAuthManager(LoginProvider provider, QObject* parent)
    : DesktopLoginManager(parent), provider_(provider) {}

QString DesktopOAuthManager::generateCodeVerifier() {
    QString verifier;
    verifier.reserve(kVerifierLength);
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < kVerifierLength; ++i) {
        // bounded() excludes its argument, so the index runs from 0 to 65 and cannot reach the
        // terminating zero.
        verifier.append(QLatin1Char(kUnreserved[random->bounded(kUnreservedCount)]));
    }
    return verifier;
}

QString DesktopOAuthManager::codeChallenge(const QString& verifier) {
    // The digest is 32 bytes, which gives 43 characters once the single "=" is dropped. The token
    // endpoint repeats this calculation on the verifier, so the alphabet and the missing padding
    // must stay as they are.
    const QByteArray digest =
        QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(
        digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString DesktopOAuthManager::generateState() {
    // fillRange() counts 32-bit words, 32 / 4 = 8 here, so the size must stay a multiple of 4 or
    // trailing bytes would remain uninitialized.
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                          bytes.size() / sizeof(quint32));
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QUrl DesktopOAuthManager::authorizationUrl(const QUrl& redirect, const QString& verifier,
                                           const QString& state) const {
    const Settings& settings = Settings::current();
    QUrl url(settings.googleAuthEndpoint);
    // Starts from the endpoint's own query, so parameters already in the configured address are
    // kept.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("client_id"), settings.googleClientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), redirect.toString());
    query.addQueryItem(QStringLiteral("code_challenge"), codeChallenge(verifier));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("state"), state);
    query.addQueryItem(QStringLiteral("scope"), scopes(provider_).join(QLatin1Char(' ')));
    // Encode everything outside the unreserved set so ":" "/" and spaces survive any parser.
    QString encoded;
    // The items are read decoded so that nothing is encoded twice: "openid email" becomes
    // "openid%20email" and "/auth" becomes "%2Fauth".
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (!encoded.isEmpty()) {
            encoded += QLatin1Char('&');
        }
        encoded += QString::fromLatin1(QUrl::toPercentEncoding(name)) + QLatin1Char('=') +
                   QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    url.setQuery(encoded, QUrl::StrictMode);
    return url;
}

QCoro::Task<OAuthCredentials> DesktopOAuthManager::login() {
    const QString state = generateState();
    // The listener must be open first, since the system picks its port and the redirect address
    // carries it: port 5000 gives a redirect to localhost on 5000 with the path "/auth".
    const quint16 port = openListener(state);
    const QUrl redirect(
        QStringLiteral("http://localhost:%1%2").arg(port).arg(QLatin1String(kRedirectPath)));
    co_return co_await _getOAuth2Client(redirect, state);
}

QCoro::Task<OAuthCredentials> DesktopOAuthManager::_getOAuth2Client(QUrl redirectUri,
                                                                    QString state) {
    QPointer<DesktopOAuthManager> guard(this);
    const QString verifier = generateCodeVerifier();
    try {
        redirect(authorizationUrl(redirectUri, verifier, state));
    } catch (...) {
        // Without this the listener would hold its port until the timeout, although no browser was
        // sent to it.
        closeListener();
        throw;
    }
    const QMap<QString, QString> parameters = co_await listen();
    // The manager may have been destroyed during the wait; exchangeCode() reads provider_, so
    // going on would touch a dead object.
    if (!guard) {
        throw OAuthException(OAuthException::Kind::cancelled, QStringLiteral("Sign-in closed"));
    }
    // A refusal also arrives as a matching redirect, with "error" in place of the code; the text
    // reads "access_denied: description (uri)" when both optional parts are present.
    if (parameters.contains(QStringLiteral("error"))) {
        QString message = parameters.value(QStringLiteral("error"));
        if (parameters.contains(QStringLiteral("error_description"))) {
            message += QStringLiteral(": ") + parameters.value(QStringLiteral("error_description"));
        }
        if (parameters.contains(QStringLiteral("error_uri"))) {
            message += QStringLiteral(" (") + parameters.value(QStringLiteral("error_uri")) +
                       QLatin1Char(')');
        }
        throw OAuthException(OAuthException::Kind::authorization, message);
    }
    const QString code = parameters.value(QStringLiteral("code"));
    if (code.isEmpty()) {
        throw OAuthException(OAuthException::Kind::malformedRedirect,
                             QStringLiteral("Invalid authorization response: no \"code\""));
    }
    co_return co_await exchangeCode(code, redirectUri, verifier);
}

QCoro::Task<OAuthCredentials> DesktopOAuthManager::exchangeCode(QString code, QUrl redirectUri,
                                                                QString verifier) {
    const Settings& settings = Settings::current();
    // Endpoint and scopes are copied before the await, so the rest needs neither the settings nor
    // this object.
    const QString tokenEndpoint = settings.googleTokenEndpoint;
    const QStringList requested = scopes(provider_);
    JsonAcceptingHttpClient client;
    HttpHeaders headers;
    headers.append({QByteArrayLiteral("Authorization"),
                    JsonAcceptingHttpClient::basicAuthorization(settings.googleClientId,
                                                                settings.googleClientSecret)});
    JsonAcceptingHttpClient::FormFields fields;
    fields.emplace_back(QString::fromLatin1("grant_type"),
                        QString::fromLatin1("authorization_code"));
    fields.emplace_back(QString::fromLatin1("code"), code);
    fields.emplace_back(QString::fromLatin1("redirect_uri"), redirectUri.toString());
    fields.emplace_back(QString::fromLatin1("code_verifier"), verifier);
    HttpResponse response;
    try {
        response =
            co_await client.postForm(QUrl(tokenEndpoint), std::move(fields), std::move(headers));
    } catch (const HttpFailure& failure) {
        throw OAuthException(OAuthException::Kind::tokenExchange, failure.message());
    }
    const Json body = parseJson(response.body.toStdString());
    if (response.statusCode < 200 || response.statusCode >= 300) {
        // The status is the fallback, as in "status 502", and gives way to the body's own "error"
        // text.
        QString error = QStringLiteral("status %1").arg(response.statusCode);
        if (body.is_object() && body.contains("error") && body["error"].is_string()) {
            error = toQt(body["error"].get<std::string>());
        }
        throw OAuthException(OAuthException::Kind::tokenExchange,
                             QStringLiteral("The token endpoint refused the code: ") + error);
    }
    co_return OAuthCredentials::fromTokenResponse(body, tokenEndpoint, requested,
                                                  QDateTime::currentDateTimeUtc());
}

}  // namespace tandrel
