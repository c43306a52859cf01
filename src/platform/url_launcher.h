#pragma once

#include <QUrl>
#include <functional>

namespace tandrel {

// Opens addresses in the system browser and files in their default application.
class UrlLauncher {
public:
    using Handler = std::function<bool(const QUrl&)>;

    static bool open(const QUrl& url);
    // Replaces the system's opener (tests record what would have been opened).
    static void setHandler(Handler handler);
};

}  // namespace tandrel
