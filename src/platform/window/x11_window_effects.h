#pragma once

#include <QRegion>
#include <QWindow>

namespace tandrel {

// What X11 offers for see-through and click-through windows (X Shape extension, the compositing
// manager selection). Every call does nothing off X11.
class X11WindowEffects {
public:
    // Whether a compositing manager owns _NET_WM_CM_S<screen>, i.e. windows can be see-through.
    static bool compositorRunning();
    // Pointer input: an empty input shape lets every click through; false restores the window's
    // whole area.
    static void setPassThrough(QWindow* window, bool passThrough);
    // The window is shown, and takes the pointer, only inside `region` (window coordinates).
    static void setBoundingRegion(QWindow* window, const QRegion& region);
    static void clearBoundingRegion(QWindow* window);
};

}  // namespace tandrel
