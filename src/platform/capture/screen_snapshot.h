#pragma once

#include <QImage>
#include <QList>
#include <QRect>

namespace tandrel {

// The whole virtual desktop at one moment, in physical pixels.
struct ScreenSnapshot {
    QImage image;
    // The windows shown, topmost first, in the image's pixel coordinates.
    QList<QRect> windows;
};

}  // namespace tandrel
