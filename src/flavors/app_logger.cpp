#include "flavors/app_logger.h"

#include <QLoggingCategory>

namespace tandrel {

Q_LOGGING_CATEGORY(lcApp, "tandrel.app")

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
