/*
 * Keeps one configuration for the whole process; a flag beside the singleton records whether it
 * has been filled.
 */
#include "flavors/build_config.h"

#include <stdexcept>

namespace tandrel {

namespace {
BuildConfig& singleton() {
    static BuildConfig config;
    return config;
}
bool instantiated = false;
}  // namespace

BuildConfig& BuildConfig::instantiate(const EnvConfig& config) {
    auto& self = singleton();
    // A later call with a different configuration changes nothing and reports nothing.
    if (!instantiated) {
        self.environment_ = Environment::PRODUCTION;
        self.config_ = config;
        instantiated = true;
    }
    return self;
}

// Hands out the object even while it is still empty; the exception comes from environment() or
// config().
BuildConfig& BuildConfig::instance() { return singleton(); }

Environment BuildConfig::environment() const {
    if (!environment_) {
        throw std::logic_error("BuildConfig.environment read before instantiate");
    }
    return *environment_;
}

const EnvConfig& BuildConfig::config() const {
    if (!config_) {
        throw std::logic_error("BuildConfig.config read before instantiate");
    }
    return *config_;
}

}  // namespace tandrel
