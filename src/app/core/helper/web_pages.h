#pragma once

#include <QString>
#include <QUrl>

namespace tandrel {

// Pages of the web application, opened in the system browser.
class WebPages {
  public:
    // The web application's origin followed by "/" and the path ("" for the root page).
    static QUrl address(const QString& path);
    // Opens the page; a page the system can't open is logged as "Could not launch ..." only.
    static bool open(const QString& path);
    // Opens the web application's origin itself (empty path), logged the same way on failure.
    static bool openOrigin();

  private:
    static bool launch(const QUrl& url);
};

}  // namespace tandrel
