#include "platform/capture/screen_capture.h"

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>
#include <QGuiApplication>
#include <QScreen>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

#include "platform/capture/png_file_writer.h"
#include "platform/capture/region_picker_overlay.h"
#include "platform/capture/screen_grabber.h"
#include "platform/capture/window_picker_overlay.h"

namespace tandrel {

namespace {

// Plain functions for the worker threads: GCC 12 mishandles lambda temporaries inside
// co_await expressions.
ScreenSnapshot grabScreen(const ScreenGrabber& grabber, bool withWindows) {
    return grabber.grab(withWindows);
}

QString writePng(const QImage& image, const QString& path) {
    return PngFileWriter::write(image, path);
}

std::unique_ptr<CaptureOverlay> makeOverlay(CaptureMode mode, const ScreenSnapshot& snapshot,
                                            const QRect& desktop) {
    if (mode == CaptureMode::Window) {
        return std::make_unique<WindowPickerOverlay>(snapshot.image, desktop, snapshot.windows);
    }
    return std::make_unique<RegionPickerOverlay>(snapshot.image, desktop);
}

}  // namespace

ScreenCapture::ScreenCapture(QObject* parent) : QObject(parent) {}

ScreenCapture::~ScreenCapture() {
    // The waiting capture resumes later, finds this object gone and ends without a file.
    if (overlay_) {
        QMetaObject::invokeMethod(overlay_, &CaptureOverlay::cancel, Qt::QueuedConnection);
    }
}

bool ScreenCapture::isAccessAllowed() const {
    return true;
}

void ScreenCapture::requestAccess() {}

bool ScreenCapture::fail(const QString& reason) {
    error_ = reason;
    busy_ = false;
    return false;
}

QCoro::Task<bool> ScreenCapture::capture(QString path, CaptureMode mode) {
    if (busy_) {
        error_ = "a screenshot is already being taken";
        co_return false;
    }
    if (path.trimmed().isEmpty()) {
        co_return fail("no path to write the screenshot to");
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        co_return fail("there is no screen");
    }
    busy_ = true;
    error_.clear();
    QPointer<ScreenCapture> self(this);
    const QRect desktop = screen->virtualGeometry();

    const ScreenGrabber grabber;
    const bool withWindows = mode == CaptureMode::Window;
    ScreenSnapshot snapshot;
    if (grabber.isThreadSafe()) {
        QFuture<ScreenSnapshot> grabbed = QtConcurrent::run(&grabScreen, grabber, withWindows);
        snapshot = co_await grabbed;
    } else {
        snapshot = grabber.grab(withWindows);
    }
    if (!self) {
        co_return false;
    }
    if (snapshot.image.isNull()) {
        co_return fail("cannot read the screen");
    }

    QImage shot = snapshot.image;
    if (mode != CaptureMode::Screen) {
        const std::unique_ptr<CaptureOverlay> overlay = makeOverlay(mode, snapshot, desktop);
        overlay_ = overlay.get();
        overlay->open();
        auto picked = qCoro(overlay.get(), &CaptureOverlay::finished);
        const QRect area = co_await picked;
        if (!self) {
            co_return false;
        }
        if (area.isNull()) {
            busy_ = false;
            co_return false;
        }
        shot = snapshot.image.copy(area);
    }

    QFuture<QString> written = QtConcurrent::run(&writePng, shot, path);
    const QString failure = co_await written;
    if (!self) {
        co_return failure.isEmpty();
    }
    if (!failure.isEmpty()) {
        co_return fail(failure);
    }
    busy_ = false;
    co_return true;
}

}  // namespace tandrel
