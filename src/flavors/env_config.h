#pragma once

#include <QString>
#include <memory>

#include "flavors/app_logger.h"

namespace tandrel {

struct EnvConfig {
    QString appName;
    // The service API origin followed by "//api/" (the two slashes are what the service expects).
    QString baseUrl;
    std::shared_ptr<AppLogger> logger;

    static EnvConfig fromSettings();
};

}  // namespace tandrel
