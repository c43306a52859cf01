#pragma once

#include <string>

namespace tandrel::standin {

// Development values shared with the application's build defaults; each can be overridden by
// the environment variable of the same name, so tests can change them.
struct StandinSettings {
    std::string googleClientId;      // TANDREL_GOOGLE_CLIENT_ID
    std::string googleClientSecret;  // TANDREL_GOOGLE_CLIENT_SECRET
    std::string chatCipherKey;       // TANDREL_CHAT_CIPHER_KEY
    std::string desktopVersion;      // TANDREL_STANDIN_DESKTOP_VERSION
    std::string demoPassword;        // TANDREL_STANDIN_DEMO_PASSWORD

    static StandinSettings fromEnvironment();
};

}  // namespace tandrel::standin
