/*
 * Builds web addresses from the current settings and hands them to the system, with launch() as
 * the shared place for logging failures.
 */
#include "app/core/helper/web_pages.h"

#include "flavors/build_config.h"
#include "flavors/settings.h"
#include "platform/url_launcher.h"

namespace tandrel {

// The slash is added here, so pass "help" rather than "/help", which would give two.
QUrl WebPages::address(const QString& path) {
    return QUrl(Settings::current().webOrigin + QLatin1Char('/') + path);
}

bool WebPages::open(const QString& path) { return launch(address(path)); }

bool WebPages::openOrigin() { return launch(QUrl(Settings::current().webOrigin)); }

bool WebPages::launch(const QUrl& url) {
    if (UrlLauncher::open(url)) {
        return true;
    }
    BuildConfig::instance().config().logger->error(QStringLiteral("Could not launch ") +
                                                   url.toString());
    return false;
}

}  // namespace tandrel
