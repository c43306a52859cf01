/*
 * Fills the settings from environment variables, each with a fallback fixed at build time. The
 * environment is read on each call to fromEnvironment(), so later changes do not reach a settings
 * object that already exists.
 */
#include "standin_settings.h"

#include <cstdlib>

namespace tandrel::standin {

namespace {

std::string setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable set to the empty string counts as unset and gives the fallback.
    return value && *value ? value : fallback;
}

}  // namespace

StandinSettings StandinSettings::fromEnvironment() {
    StandinSettings settings;
    settings.googleClientId = setting("TANDREL_GOOGLE_CLIENT_ID", TANDREL_DEFAULT_GOOGLE_CLIENT_ID);
    settings.googleClientSecret =
        setting("TANDREL_GOOGLE_CLIENT_SECRET", TANDREL_DEFAULT_GOOGLE_CLIENT_SECRET);
    settings.chatCipherKey = setting("TANDREL_CHAT_CIPHER_KEY", TANDREL_DEFAULT_CHAT_CIPHER_KEY);
    settings.desktopVersion = setting("TANDREL_STANDIN_DESKTOP_VERSION", TANDREL_VERSION);
    settings.demoPassword = setting("TANDREL_STANDIN_DEMO_PASSWORD", "tandrel-demo");
    return settings;
}

}  // namespace tandrel::standin
