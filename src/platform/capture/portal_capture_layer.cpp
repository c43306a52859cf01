/*
 * Takes screenshots by asking the desktop portal and moving the file it answers with to a path of
 * ours. Both public ways in, grab and shoot, go through the same screenshot coroutine: grab aims
 * it at a temporary folder and reads the picture back into memory, while shoot leaves the file at
 * the caller's path. Copying and decoding run on worker threads, and the coroutines wait for them
 * without blocking the event loop. Failures travel as a Shot with a text; grab keeps that text in
 * the object, where the next grab clears it.
 */
#include "platform/capture/portal_capture_layer.h"

#include <qcoro/qcorofuture.h>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include "portal/desktop_portal.h"
#include "portal/portal_request.h"

namespace tandrel {

namespace {

using portal::PortalRequest;
using Shot = CaptureLayer::Shot;

const QString kNoPortal = QStringLiteral(
    "This desktop offers no screenshot service to programs (xdg-desktop-portal with a "
    "Screenshot backend is not running).");

// Moves the portal's picture to the path: copied whole (it may lie on another file system),
// then the portal's file is removed so no second copy of the screen stays behind.
QString takeOver(const QString& portalFile, const QString& path) {
    const QFileInfo source(portalFile);
    if (!source.isFile()) {
        return QStringLiteral("the desktop's screenshot file %1 is missing").arg(portalFile);
    }
    QFile in(portalFile);
    QSaveFile out(path);
    // When the source does not open, the target is not tried, so in.isOpen() below tells which of
    // the two failed.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        return QStringLiteral("cannot copy the screenshot to %1: %2")
            .arg(path, in.isOpen() ? out.errorString() : in.errorString());
    }
    QByteArray chunk;
    // Copies 1 MiB at a time, so a large picture is not held in memory whole.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
        }
    }
    // The commit comes before the removal: if it fails, the portal's file is still there.
    if (!out.commit()) {
        return QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
    }
    in.close();
    QFile::remove(portalFile);
    return {};
}

// Answers a null image when the file cannot be decoded; grab turns that into an error text.
QImage readImage(const QString& path) {
    QImageReader reader(path);
    return reader.read();
}

// One screenshot through the portal into the path.
QCoro::Task<Shot> screenshot(bool interactive, QString path) {
    // Arguments built beforehand: GCC 12 miscompiles braced temporaries in co_await.
    const QVariantList arguments{QString()};  // no parent window
    QVariantMap options;
    // True lets the desktop show its own dialog first; false asks for the picture straight away.
    options.insert(QStringLiteral("interactive"), interactive);
    options.insert(QStringLiteral("modal"), true);
    auto request = PortalRequest::call(QString::fromLatin1(portal::kScreenshot),
                                       QStringLiteral("Screenshot"), arguments, options);
    const PortalRequest::Response response = co_await request;
    switch (response.outcome) {
        // A cancel carries no text, so callers must look at the outcome, not at whether the error
        // is empty.
        case PortalRequest::Outcome::Cancelled:
            co_return Shot{Shot::Outcome::Cancelled, {}};
        case PortalRequest::Outcome::Missing:
            co_return Shot{Shot::Outcome::Failed, kNoPortal};
        case PortalRequest::Outcome::Failed:
            co_return Shot{Shot::Outcome::Failed,
                           QStringLiteral("The desktop could not take the screenshot: %1.")
                               .arg(response.error)};
        case PortalRequest::Outcome::Success:
            break;
    }
    const QUrl uri(response.results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile()) {
        co_return Shot{Shot::Outcome::Failed,
                       QStringLiteral("The desktop answered without a screenshot file.")};
    }
    QFuture<QString> moved = QtConcurrent::run(&takeOver, uri.toLocalFile(), path);
    const QString failure = co_await moved;
    if (!failure.isEmpty()) {
        co_return Shot{Shot::Outcome::Failed, failure};
    }
    co_return Shot{Shot::Outcome::Taken, {}};
}

}  // namespace

// The variable is a list with colons: "ubuntu:GNOME" becomes UBUNTU and GNOME, and one whole entry
// has to match. Unset, it gives an empty list and the answer is false.
bool PortalCaptureLayer::desktopPicksWindows() {
    const QStringList desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper().split(':', Qt::SkipEmptyParts);
    return desktops.contains("GNOME") || desktops.contains("KDE");
}

// The argument is ignored: the portal's answer is used for its picture alone, and the snapshot's
// window list is left unfilled.
QCoro::Task<ScreenSnapshot> PortalCaptureLayer::grab(bool) {
    grabError_.clear();
    grabCancelled_ = false;
    // Deletes its folder and the picture in it when the coroutine ends, so the image has to be
    // read completely before any co_return.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        grabError_ = QStringLiteral("cannot make a temporary folder: %1").arg(dir.errorString());
        co_return ScreenSnapshot{};
    }
    const QString file = dir.filePath(QStringLiteral("screen.png"));
    const Shot shot = co_await screenshot(false, file);
    if (shot.outcome != Shot::Outcome::Taken) {
        grabError_ = shot.error;
        // Set apart from the error text, which is empty after a cancel.
        grabCancelled_ = shot.outcome == Shot::Outcome::Cancelled;
        co_return ScreenSnapshot{};
    }
    QFuture<QImage> read = QtConcurrent::run(&readImage, file);
    ScreenSnapshot snapshot;
    snapshot.image = co_await read;
    if (snapshot.image.isNull()) {
        grabError_ = QStringLiteral("The desktop's screenshot could not be read.");
    }
    co_return snapshot;
}

// The path is taken by value because the coroutine may outlive the caller's string while it is
// suspended. Window mode is refused up front where the desktop has no picker, and is otherwise the
// one mode that asks for the interactive dialog.
QCoro::Task<CaptureLayer::Shot> PortalCaptureLayer::shoot(CaptureMode mode, QString path) {
    if (mode == CaptureMode::Window && !desktopPicksWindows()) {
        co_return Shot{Shot::Outcome::Failed,
                       QStringLiteral("This desktop does not let programs pick a window to "
                                      "capture. Take the full screen or an area instead.")};
    }
    co_return co_await screenshot(mode == CaptureMode::Window, path);
}

}  // namespace tandrel
