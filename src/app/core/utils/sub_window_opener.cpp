/*
 * Creates a sub-window and places it before it is shown; a negative id is handed back untouched.
 */
#include "app/core/utils/sub_window_opener.h"

#include <QRect>

#include "platform/multi_window.h"

namespace tandrel {

qint64 SubWindowOpener::open(const Json& launchArguments, QSize size) {
    auto& windows = MultiWindow::instance();
    const qint64 id = windows.createWindow(toQt(launchArguments.dump()));
    if (id < 0) {
        return id;
    }
    // The size comes first because centring depends on it.
    windows.setFrame(id, QRect(QPoint(0, 0), size));
    windows.center(id);
    windows.show(id);
    return id;
}

}  // namespace tandrel
