/*
 * Sends messages to the "tandrel.app" logging category, or drops them when NDEBUG is defined.
 */
#include "flavors/app_logger.h"

#include <QLoggingCategory>
#include <stdexcept>

#include "flavors/build_config.h"

namespace tandrel {

Q_LOGGING_CATEGORY(lcApp, "tandrel.app")

std::shared_ptr<AppLogger> AppLogger::current() {
    // config() throws before the configuration is set. That case and a null logger in the
    // configuration both end at the plain logger below, so callers never get null.
    try {
        if (auto logger = BuildConfig::instance().config().logger) {
            return logger;
        }
    } catch (const std::logic_error&) {
        // Not configured.
    }
    return std::make_shared<AppLogger>();
}

void AppLogger::error(const QString& text) const {
#ifndef NDEBUG
    qCCritical(lcApp).noquote() << text;
#else
    Q_UNUSED(text);
#endif
}

void AppLogger::info(const QString& text) const {
#ifndef NDEBUG
    qCInfo(lcApp).noquote() << text;
#else
    Q_UNUSED(text);
#endif
}

}  // namespace tandrel
