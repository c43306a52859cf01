#pragma once

#include <QString>

namespace tandrel {

// Settings baked into the build, each overridable by the environment variable of the same name.
struct Settings {
    QString apiOrigin;             // TANDREL_API_ORIGIN
    QString webOrigin;             // TANDREL_WEB_ORIGIN
    QString googleAuthEndpoint;    // TANDREL_GOOGLE_AUTH_ENDPOINT
    QString googleTokenEndpoint;   // TANDREL_GOOGLE_TOKEN_ENDPOINT
    QString googleClientId;        // TANDREL_GOOGLE_CLIENT_ID
    QString googleClientSecret;    // TANDREL_GOOGLE_CLIENT_SECRET
    QString appleIdUrl;            // TANDREL_APPLE_ID_URL
    QString chatCipherKey;         // TANDREL_CHAT_CIPHER_KEY
    QString caFile;                // TANDREL_CA_FILE
    QString version;               // the build's own project version

    static const Settings& current();
    // Reads the environment again (tests change it between cases).
    static void reload();

    // An origin is acceptable when it is https, or http on a loopback host.
    static bool isAllowedOrigin(const QString& origin);
};

}  // namespace tandrel
