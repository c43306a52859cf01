/*
 * Sends each URL to the installed handler, or to the desktop's opener through Qt while the handler
 * is empty.
 */
#include "platform/url_launcher.h"

#include <QDesktopServices>

namespace tandrel {

namespace {
UrlLauncher::Handler& handler() {
    static UrlLauncher::Handler current;
    return current;
}
}  // namespace

bool UrlLauncher::open(const QUrl& url) {
    if (handler()) {
        return handler()(url);
    }
    return QDesktopServices::openUrl(url);
}

void UrlLauncher::setHandler(Handler newHandler) { handler() = std::move(newHandler); }

}  // namespace tandrel
