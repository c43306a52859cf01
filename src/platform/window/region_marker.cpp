/*
 * Converts an area from physical pixels to Qt's coordinates and hands it to a single frame window,
 * made by the first mark() and reused until clear() drops it.
 */
#include "platform/window/region_marker.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/window/recording_frame.h"

namespace tandrel {

namespace {

// The area in Qt's device-independent pixels, by the scale of the monitor it lies on.
QRect logicalArea(const QRect& physical) {
    for (QScreen* screen : QGuiApplication::screens()) {
        const qreal ratio = screen->devicePixelRatio();
        const QRect geometry = screen->geometry();
        const QRect native(geometry.topLeft(), geometry.size() * ratio);
        if (native.contains(physical.center())) {
            // At ratio 2 on a screen at (0, 0), a 200 x 100 area at (400, 300) becomes 100 x 50 at
            // (200, 150).
            const QPoint offset = physical.topLeft() - native.topLeft();
            return QRect(geometry.topLeft() + offset / ratio, physical.size() / ratio);
        }
    }
    return physical;
}

}  // namespace

RegionMarker::RegionMarker(QObject* parent) : QObject(parent) {}

RegionMarker::~RegionMarker() {
    clear();
}

void RegionMarker::mark(const QRect& area) {
    if (!frame_) {
        frame_ = new RecordingFrame();
    }
    frame_->frame(logicalArea(area));
}

void RegionMarker::clear() {
    if (frame_) {
        frame_->hide();
        // Deletion waits for the event loop, while the null pointer lets the next mark() build a
        // new frame at once.
        frame_->deleteLater();
        frame_ = nullptr;
    }
}

bool RegionMarker::isShown() const {
    return frame_ && frame_->isVisible();
}

}  // namespace tandrel
