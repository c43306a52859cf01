/*
 * Derives the configuration from the current settings. Their origins carry no trailing slash, so
 * exactly two slashes precede "api".
 */
#include "flavors/env_config.h"

#include "flavors/settings.h"

namespace tandrel {

EnvConfig EnvConfig::fromSettings() {
    return EnvConfig{QStringLiteral("Tandrel"), Settings::current().apiOrigin + QStringLiteral("//api/"),
                     std::make_shared<AppLogger>()};
}

}  // namespace tandrel
