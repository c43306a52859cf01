#pragma once

#include <QImage>
#include <QList>
#include <QRect>

#include "platform/capture/screen_snapshot.h"

namespace tandrel {

// One monitor as it was at the moment of a grab: what it showed, in its own physical pixels,
// and where it lies on the desktop in Qt's logical pixels. Any capture layer can make these
// (X11 from the root window, a portal from its picture); the region overlay needs only them.
struct FrozenScreen {
    QRect geometry;        // logical pixels
    QImage image;          // physical pixels of this monitor
    QList<QRect> windows;  // shown windows in the image's pixels, topmost first

    // Cuts a whole-desktop snapshot into the monitors Qt knows. A monitor whose pixels lie
    // outside the snapshot is left out.
    static QList<FrozenScreen> fromSnapshot(const ScreenSnapshot& snapshot);
};

}  // namespace tandrel
