#pragma once

#include <QList>
#include <QString>

#include "recordable_window.h"

namespace tandrel {

// The windows the window manager lists as its clients (_NET_CLIENT_LIST), without this
// process's own windows, desktops, docks and windows not shown on the screen.
class WindowList {
  public:
    // Blocking X round trips; throws RecorderError when the display cannot be opened.
    // Without a window manager the list is empty.
    static QList<RecordableWindow> query(const QString& display);
};

}  // namespace tandrel
