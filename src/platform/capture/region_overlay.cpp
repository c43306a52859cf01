/*
 * Runs one RegionScreenWindow per monitor as a single overlay and ends them together. Keys typed
 * in whichever window has the keyboard come here and go on to the active one, which is the monitor
 * under the pointer at first and then the one last pressed on. The first window to finish decides
 * the result, and onWindowFinished cuts the shot and closes the rest.
 */
#include "platform/capture/region_overlay.h"

#include <algorithm>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "platform/capture/region_screen_window.h"

namespace tandrel {

RegionOverlay::RegionOverlay(QList<FrozenScreen> screens, QObject* parent)
    : QObject(parent), screens_(std::move(screens)) {
    // windows_ and screens_ share their order, so the index captured below stands for both.
    for (int i = 0; i < screens_.size(); ++i) {
        const FrozenScreen& screen = screens_[i];
        auto window =
            std::make_unique<RegionScreenWindow>(screen.image, screen.geometry, screen.windows);
        RegionScreenWindow* raw = window.get();
        connect(raw, &CaptureOverlay::finished, this,
                [this, i](const QRect& area) { onWindowFinished(i, area); });
        connect(raw, &RegionScreenWindow::keyTyped, this, &RegionOverlay::onKey);
        // Only one monitor may hold a selection: a press here drops those on the others.
        connect(raw, &RegionScreenWindow::pressed, this, [this, i] {
            active_ = i;
            for (size_t other = 0; other < windows_.size(); ++other) {
                if (int(other) != i) {
                    windows_[other]->clearSelection();
                }
            }
        });
        windows_.push_back(std::move(window));
    }
}

RegionOverlay::~RegionOverlay() = default;

QList<RegionScreenWindow*> RegionOverlay::windows() const {
    QList<RegionScreenWindow*> shown;
    for (const auto& window : windows_) {
        shown.append(window.get());
    }
    return shown;
}

void RegionOverlay::open() {
    if (windows_.empty()) {
        // No monitor to show: ends at once, but after open() so that the caller, who waits for
        // `finished` only then, hears of it.
        QMetaObject::invokeMethod(this, &RegionOverlay::cancel, Qt::QueuedConnection);
        return;
    }
    const QPoint cursor = QCursor::pos();
    // The first monitor stands in when the pointer is on none of them.
    active_ = 0;
    for (int i = 0; i < screens_.size(); ++i) {
        if (screens_[i].geometry.contains(cursor)) {
            active_ = i;
        }
    }
    const bool single = windows_.size() == 1;
    for (int i = 0; i < int(windows_.size()); ++i) {
        windows_[i]->open(i == active_, single);
    }
}

void RegionOverlay::onKey(int key, Qt::KeyboardModifiers modifiers) {
    if (active_ >= 0 && active_ < int(windows_.size())) {
        windows_[active_]->typeKey(key, modifiers);
    }
}

void RegionOverlay::cancel() {
    onWindowFinished(-1, QRect());
}

// Reached from any window's `finished` and, with index -1, from cancel().
void RegionOverlay::onWindowFinished(int index, const QRect& area) {
    if (done_) {
        return;
    }
    // Set before the windows are cancelled below, because their own `finished` signals can lead
    // back into this method.
    done_ = true;
    QImage shot;
    if (index >= 0 && !area.isNull()) {
        shot = screens_[index].image.copy(area);
        shot.setDevicePixelRatio(1);
        // FrozenScreen cut the monitor at its logical top-left (see fromSnapshot).
        const QPoint origin = screens_[index].geometry.topLeft();
        // Puts the area back into snapshot pixels: (100, 50) on a monitor at (1920, 0) becomes
        // (2020, 50). A negative origin counts as 0, since the cut began at the snapshot's edge.
        emit areaChosen(area.translated(std::max(0, origin.x()), std::max(0, origin.y())));
    }
    for (const auto& window : windows_) {
        window->cancel();
    }
    emit finished(shot);
}

}  // namespace tandrel
