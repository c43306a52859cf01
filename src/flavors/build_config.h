#pragma once

#include <optional>

#include "flavors/env_config.h"
#include "flavors/environment.h"

namespace tandrel {

class BuildConfig {
public:
    // Stores the configuration on the first call; later calls return the same singleton.
    static BuildConfig& instantiate(const EnvConfig& config);
    // Reading before instantiate is a programming error and throws.
    static BuildConfig& instance();

    Environment environment() const;
    const EnvConfig& config() const;

private:
    std::optional<Environment> environment_;
    std::optional<EnvConfig> config_;
};

}  // namespace tandrel
