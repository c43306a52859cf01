#pragma once

#include "platform/capture/screen_snapshot.h"

struct xcb_connection_t;

namespace tandrel {

// Reads the screen's pixels: on X11 straight from the root window (all monitors, physical
// pixels, no scaling), elsewhere through Qt's screens.
class ScreenGrabber {
  public:
    // Must be made on the GUI thread: it picks up the X connection Qt uses.
    ScreenGrabber();

    // Whether grab() may run off the GUI thread.
    bool isThreadSafe() const { return connection_ != nullptr; }

    // A null image when the screen cannot be read. Off X11 only on the GUI thread.
    ScreenSnapshot grab(bool withWindows) const;
    // Part of the desktop in physical pixels, X11 only (else a null image); any thread.
    QImage grabArea(const QRect& area) const;

  private:
    ScreenSnapshot grabX11(bool withWindows) const;
    QImage readRoot(const QRect& area) const;
    static ScreenSnapshot grabWithQt();

    xcb_connection_t* connection_ = nullptr;
};

}  // namespace tandrel
