/*
 * Runs captures as coroutines on top of a CaptureLayer: freeze the screens, let an overlay pick a
 * part, then return the picture or write it as a PNG on a worker thread. Layers that shoot a mode
 * themselves bypass the overlay through shootFile(), and scrolling captures go from pickArea() to
 * a ScrollSession and are written as stripes. busy_ is set by the entry points and keeps captures
 * from overlapping. A coroutine may outlive the object, so after a wait members are touched only
 * once a QPointer to it has been checked.
 */
#include "platform/capture/screen_capture.h"

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/capture/capture_backend.h"
#include "platform/capture/capture_layer.h"
#include "platform/capture/frame_memory.h"
#include "platform/capture/frozen_screen.h"
#include "platform/capture/png_file_writer.h"
#include "platform/capture/region_overlay.h"
#include "platform/capture/scroll_session.h"
#include "platform/capture/striped_png_writer.h"
#include "platform/capture/wheel_scroller.h"
#include "platform/capture/window_picker_overlay.h"

namespace tandrel {

namespace {

QString writePng(const QImage& image, const QString& path) {
    return PngFileWriter::write(image, path);
}

QString writeStripes(const QList<QImage>& stripes, const QString& path) {
    return StripedPngWriter::write(stripes, path);
}

QImage readPng(const QString& path) {
    QImageReader reader(path);
    return reader.read();
}

// The monitors' copies of the frozen picture are large blocks of this thread's heap; hand
// their pages back to the system once the overlay is gone instead of keeping them in the heap
// for the program's lifetime. (The frame the layer read is FrameMemory's.)
void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

ScreenCapture::ScreenCapture(QObject* parent)
    : ScreenCapture(makeCaptureLayer(), parent) {}

ScreenCapture::ScreenCapture(std::shared_ptr<CaptureLayer> layer, QObject* parent)
    : QObject(parent), layer_(std::move(layer)) {}

ScreenCapture::~ScreenCapture() {
    // The waiting capture resumes later, finds this object gone and ends without a file.
    if (picker_) {
        // Queued, so the overlay ends from the event loop and not inside this destructor. picker_
        // is a QPointer and is null by now if the overlay has already gone.
        QMetaObject::invokeMethod(picker_, "cancel", Qt::QueuedConnection);
    }
}

bool ScreenCapture::isAccessAllowed() const {
    return layer_->isAccessAllowed();
}

void ScreenCapture::requestAccess() {
    layer_->requestAccess();
}

// A null image with an empty errorString() means the member cancelled, which is why error_ is
// cleared at the start and set only by failures.
QCoro::Task<QImage> ScreenCapture::take(CaptureMode mode) {
    if (busy_) {
        error_ = "a screenshot is already being taken";
        co_return QImage();
    }
    if (mode == CaptureMode::Scroll) {
        error_ = "a scrolling capture is written as it is taken, not as one picture";
        co_return QImage();
    }
    busy_ = true;
    error_.clear();
    QPointer<ScreenCapture> self(this);
    QImage shot;
    if (layer_->shootsItself(mode)) {
        shot = co_await shootImage(mode);
    } else {
        shot = co_await pick(mode);
    }
    // Touches no member, so it may come before the check that this object still exists.
    returnFreedMemory();
    if (self) {
        busy_ = false;
    }
    co_return shot;
}

QCoro::Task<ScreenSnapshot> ScreenCapture::freeze(bool withWindows) {
    QPointer<ScreenCapture> self(this);
    // The layer outlives this object while the coroutine still runs.
    const std::shared_ptr<CaptureLayer> layer = layer_;
    // Tested before the grab, so that a desktop without screens gets its own message instead of
    // the layer's.
    if (!QGuiApplication::primaryScreen()) {
        error_ = "there is no screen";
        co_return ScreenSnapshot{};
    }
    ScreenSnapshot snapshot = co_await layer->grab(withWindows);
    if (!self) {
        co_return ScreenSnapshot{};
    }
    if (snapshot.image.isNull()) {
        // error_ stays as the caller left it, which is empty, and that is how a cancel is told
        // from a failure.
        if (layer->grabCancelled()) {
            co_return ScreenSnapshot{};  // no file and nothing to report
        }
        error_ = layer->grabError();
        if (error_.isEmpty()) {
            error_ = "cannot read the screen";
        }
        co_return ScreenSnapshot{};
    }
    snapshot.image = FrameMemory::returnedOnRelease(std::move(snapshot.image));
    co_return snapshot;
}

QCoro::Task<QImage> ScreenCapture::pick(CaptureMode mode) {
    QPointer<ScreenCapture> self(this);
    // The window list is needed only for an overlay to offer windows; a whole-screen shot does
    // without it.
    ScreenSnapshot snapshot = co_await freeze(mode != CaptureMode::Screen);
    if (!self || snapshot.image.isNull()) {
        co_return QImage();
    }
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    if (mode == CaptureMode::Screen) {
        co_return snapshot.image;
    }

    std::unique_ptr<QObject> picker;
    QImage shot;
    if (mode == CaptureMode::Region) {
        auto overlay = std::make_unique<RegionOverlay>(FrozenScreen::fromSnapshot(snapshot));
        snapshot = {};  // the monitors' pictures share or copy its pixels
        // The overlay is handed to the picker, which both branches share for the clean-up below,
        // while the raw pointer keeps the type needed for its signal.
        RegionOverlay* raw = overlay.get();
        picker = std::move(overlay);
        picker_ = raw;
        raw->open();
        auto picked = qCoro(raw, &RegionOverlay::finished);
        // This overlay's signal carries the finished picture, so nothing has to be cut here and
        // the snapshot could be let go before the wait.
        shot = co_await picked;
    } else {
        auto overlay =
            std::make_unique<WindowPickerOverlay>(snapshot.image, desktop, snapshot.windows);
        WindowPickerOverlay* raw = overlay.get();
        picker = std::move(overlay);
        picker_ = raw;
        raw->open();
        // Only a rectangle comes back from this overlay, so the snapshot has to stay until the
        // area is cut from it. copy() makes pixels of its own, after which the full frame can go.
        auto picked = qCoro(raw, &CaptureOverlay::finished);
        const QRect area = co_await picked;
        if (!area.isNull()) {
            shot = snapshot.image.copy(area);
        }
        snapshot = {};
    }
    // The overlay announced its end from inside its own event handler: let that return
    // before the windows go.
    QTimer later;
    later.setSingleShot(true);
    later.start(0);
    co_await later;
    picker.reset();
    co_return shot;
}

// The path is taken by value because the coroutine keeps it across its waits, when a reference to
// the caller's string might no longer hold.
QCoro::Task<bool> ScreenCapture::capture(QString path, CaptureMode mode) {
    if (busy_) {
        error_ = "a screenshot is already being taken";
        co_return false;
    }
    if (path.trimmed().isEmpty()) {
        error_ = "no path to write the screenshot to";
        co_return false;
    }
    note_.clear();
    if (mode == CaptureMode::Scroll) {
        co_return co_await captureScrolling(path);
    }
    QPointer<ScreenCapture> self(this);
    if (layer_->shootsItself(mode)) {
        busy_ = true;
        error_.clear();
        const bool taken = co_await shootFile(mode, path);
        if (self) {
            busy_ = false;
        }
        co_return taken;
    }
    // busy_ is not set before this call, since take() refuses to run when it is. take() clears it
    // at its end, and it is set again below so that no other capture starts while the file is
    // written.
    const QImage shot = co_await take(mode);
    if (shot.isNull()) {
        co_return false;
    }
    if (self) {
        busy_ = true;
    }
    QFuture<QString> written = QtConcurrent::run(&writePng, shot, path);
    // The writer answers with an empty string on success and the reason otherwise, so the same
    // string serves as the result and as error_.
    const QString failure = co_await written;
    // The file was written even though this object has gone, so the answer still tells how that
    // went.
    if (!self) {
        co_return failure.isEmpty();
    }
    busy_ = false;
    error_ = failure;
    co_return failure.isEmpty();
}

QCoro::Task<bool> ScreenCapture::shootFile(CaptureMode mode, QString path) {
    QPointer<ScreenCapture> self(this);
    const std::shared_ptr<CaptureLayer> layer = layer_;
    const QFileInfo target(path);
    // The folder is made before the layer is asked, so a bad path fails before anything is shot.
    if (!QDir().mkpath(target.absolutePath())) {
        error_ = QString("cannot create the folder %1").arg(target.absolutePath());
        co_return false;
    }
    const CaptureLayer::Shot shot = co_await layer->shoot(mode, target.absoluteFilePath());
    // Only a failure sets error_; any other outcome than Taken answers false without a message, as
    // a cancel does.
    if (self && shot.outcome == CaptureLayer::Shot::Outcome::Failed) {
        error_ = shot.error;
    }
    co_return shot.outcome == CaptureLayer::Shot::Outcome::Taken;
}

QCoro::Task<QImage> ScreenCapture::shootImage(CaptureMode mode) {
    // The folder and its file are deleted when this coroutine ends, so the picture must be read
    // completely before then; the wait in the last line sees to that.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        error_ = QString("cannot make a temporary folder: %1").arg(dir.errorString());
        co_return QImage();
    }
    const QString file = dir.filePath("shot.png");
    if (!co_await shootFile(mode, file)) {
        co_return QImage();
    }
    QFuture<QImage> read = QtConcurrent::run(&readPng, file);
    co_return co_await read;
}

QString ScreenCapture::scrollUnavailableReason() {
    return WheelScroller::unavailableReason();
}

// Gives the framed rectangle instead of the picture that pick() returns. It neither checks nor
// sets busy_ and does not clear error_; its callers do that first.
QCoro::Task<QRect> ScreenCapture::pickArea() {
    QPointer<ScreenCapture> self(this);
    ScreenSnapshot snapshot = co_await freeze(true);
    if (!self || snapshot.image.isNull()) {
        co_return QRect();
    }
    auto overlay = std::make_unique<RegionOverlay>(FrozenScreen::fromSnapshot(snapshot));
    snapshot = {};
    // Stays a null rect unless the overlay announces an area, so a cancel needs no handling of its
    // own. The handler shares ownership, so the value stays valid as long as either side uses it.
    auto chosen = std::make_shared<QRect>();
    connect(overlay.get(), &RegionOverlay::areaChosen, overlay.get(),
            [chosen](const QRect& area) { *chosen = area; });
    RegionOverlay* raw = overlay.get();
    picker_ = raw;
    raw->open();
    auto picked = qCoro(raw, &RegionOverlay::finished);
    co_await picked;
    QTimer later;
    later.setSingleShot(true);
    later.start(0);
    co_await later;
    overlay.reset();
    returnFreedMemory();
    co_return *chosen;
}

QCoro::Task<QRect> ScreenCapture::chooseArea() {
    if (busy_) {
        error_ = "a screenshot is already being taken";
        co_return QRect();
    }
    QPointer<ScreenCapture> self(this);
    busy_ = true;
    error_.clear();
    const QRect area = co_await pickArea();
    if (self) {
        busy_ = false;
    }
    co_return area;
}

// Holds busy_ from the framing until the file is written. If this object goes before the writing
// starts, nothing is written.
QCoro::Task<bool> ScreenCapture::captureScrolling(QString path) {
    const QString unavailable = scrollUnavailableReason();
    if (!unavailable.isEmpty()) {
        error_ = unavailable;
        co_return false;
    }
    QPointer<ScreenCapture> self(this);
    busy_ = true;
    error_.clear();
    const QRect area = co_await pickArea();
    if (!self) {
        co_return false;
    }
    if (area.isNull()) {
        busy_ = false;
        co_return false;
    }
    // Let the windows under the overlay draw themselves again before the first grab.
    QTimer redrawn;
    redrawn.setSingleShot(true);
    redrawn.start(150);
    co_await redrawn;
    ScrollSession::Options options;
    options.maxHeight = scrollLimit_;
    auto session = std::make_unique<ScrollSession>(area, options);
    const ScrollSession::End end = co_await session->run();
    // The stripes and the message are copied out first, because the session that holds them is
    // destroyed before the writing starts.
    const QList<QImage> stripes = session->stitcher().stripes();
    const QString message = session->message();
    session.reset();
    if (!self) {
        co_return false;
    }
    if (end == ScrollSession::End::Failed || stripes.isEmpty()) {
        // Stopped before the first grab: nothing taken, nothing to say.
        error_ = end == ScrollSession::End::Failed ? message : QString();
        busy_ = false;
        co_return false;
    }
    QFuture<QString> written = QtConcurrent::run(&writeStripes, stripes, path);
    const QString failure = co_await written;
    if (!self) {
        co_return failure.isEmpty();
    }
    busy_ = false;
    error_ = failure;
    // Content that changed midway ends the session early, but what was taken is still saved: the
    // answer is true and note() tells why the picture is short.
    if (failure.isEmpty() && end == ScrollSession::End::ContentChanged) {
        note_ = message;
    }
    co_return failure.isEmpty();
}

}  // namespace tandrel
