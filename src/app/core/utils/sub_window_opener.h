#pragma once

#include <QSize>

#include "platform/json.h"

namespace tandrel {

// Opens a preview sub-window from the main window: created with the launch arguments' JSON
// text, framed at the top left with the given size, then centred and shown. No title is set.
class SubWindowOpener {
  public:
    static constexpr QSize kCapturePreviewSize{1280, 720};

    // The new window's id, or -1 when it could not be started (logged).
    static qint64 open(const Json& launchArguments, QSize size);
};

}  // namespace tandrel
