/*
 * Assembles the settings from environment variables, with values from the build as fallbacks. The
 * first call of Settings::current() runs load(), and a rejected origin or chat key ends the
 * process there with exit code 2, after a message naming the variable. All later calls share that
 * one stored object until reload() fills it again.
 */
#include "flavors/settings.h"

#include "flavors/chat_cipher_key.h"

#include <QHostAddress>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

namespace tandrel {

namespace {

QString setting(const char* name, const char* fallback) {
    const QString fromEnv = qEnvironmentVariable(name);
    // A variable set to an empty text counts as unset, so the environment cannot blank out a
    // built-in value.
    return fromEnv.isEmpty() ? QString::fromUtf8(fallback) : fromEnv;
}

QString checkedOrigin(const char* name, const char* fallback) {
    QString origin = setting(name, fallback);
    // Every trailing slash goes, because users of an origin append their own path, as EnvConfig
    // does.
    while (origin.endsWith('/')) {
        origin.chop(1);
    }
    if (!Settings::isAllowedOrigin(origin)) {
        // Plain http would carry the token in the clear; refuse to start rather than leak it.
        std::fprintf(stderr, "%s must be an https:// address (http:// only for loopback)\n", name);
        std::exit(2);
    }
    return origin;
}

QString checkedChatCipherKey() {
    const QString key = setting("TANDREL_CHAT_CIPHER_KEY", TANDREL_DEFAULT_CHAT_CIPHER_KEY);
    // The built-in key passes through the same check as one from the environment.
    const QString problem = ChatCipherKey::problem(key);
    if (!problem.isEmpty()) {
        // A wrong key would encrypt messages that no other chat client can read.
        std::fprintf(stderr, "TANDREL_CHAT_CIPHER_KEY: %s\n", qPrintable(problem));
        std::exit(2);
    }
    return key;
}

Settings load() {
    Settings s;
    s.apiOrigin = checkedOrigin("TANDREL_API_ORIGIN", TANDREL_DEFAULT_API_ORIGIN);
    s.webOrigin = checkedOrigin("TANDREL_WEB_ORIGIN", TANDREL_DEFAULT_WEB_ORIGIN);
    // The check looks only at scheme and host, so an endpoint that includes a path passes too.
    s.googleAuthEndpoint = checkedOrigin("TANDREL_GOOGLE_AUTH_ENDPOINT", TANDREL_DEFAULT_GOOGLE_AUTH_ENDPOINT);
    s.googleTokenEndpoint = checkedOrigin("TANDREL_GOOGLE_TOKEN_ENDPOINT", TANDREL_DEFAULT_GOOGLE_TOKEN_ENDPOINT);
    s.googleClientId = setting("TANDREL_GOOGLE_CLIENT_ID", TANDREL_DEFAULT_GOOGLE_CLIENT_ID);
    s.googleClientSecret = setting("TANDREL_GOOGLE_CLIENT_SECRET", TANDREL_DEFAULT_GOOGLE_CLIENT_SECRET);
    s.appleIdUrl = setting("TANDREL_APPLE_ID_URL", TANDREL_DEFAULT_APPLE_ID_URL);
    s.chatCipherKey = checkedChatCipherKey();
    s.caFile = setting("TANDREL_CA_FILE", TANDREL_DEFAULT_CA_FILE);
    s.version = QStringLiteral(TANDREL_VERSION);
    return s;
}

Settings& storage() {
    static Settings settings = load();
    return settings;
}

}  // namespace

const Settings& Settings::current() { return storage(); }

// Assigns into the existing object, so references obtained from current() stay valid and show the
// new values.
void Settings::reload() { storage() = load(); }

bool Settings::isAllowedOrigin(const QString& origin) {
    const QUrl url(origin);
    // Text without a scheme, such as "example", parses as a mere path and has no host, so it is
    // refused here.
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    // QUrl turns the scheme into lower case, so "HTTPS" matches as well.
    if (url.scheme() == QLatin1String("https")) {
        return true;
    }
    if (url.scheme() != QLatin1String("http")) {
        return false;
    }
    const QString host = url.host();
    // QHostAddress understands only numeric addresses, so "localhost" is compared as text; any
    // other name gives a null address, which is not loopback.
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

}  // namespace tandrel
