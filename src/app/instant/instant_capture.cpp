#include "app/instant/instant_capture.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include "app/core/helper/copy_handover.h"
#include "app/core/utils/sub_window_opener.h"
#include "app/core/values/app_utils.h"
#include "app/data/data_layer.h"
#include "app/data/model/recorder.h"
#include "app/modules/main/controllers/capture_controller.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "app/modules/main/views/recorder_view.h"
#include "platform/capture/png_file_writer.h"
#include "platform/capture/screen_capture.h"
#include "platform/notices.h"
#include "platform/router.h"

namespace tandrel {

namespace {

const QString kMainRoute = QStringLiteral("/main");

QString writePng(const QImage& image, const QString& path) {
    return PngFileWriter::write(image, path);
}

}  // namespace

InstantCapture::InstantCapture(QWidget* window, QObject* parent)
    : QObject(parent), window_(window) {
    if (window_) {
        window_->installEventFilter(this);
    }
    connect(&Router::instance(), &Router::stackChanged, this, [this] {
        if (pending_ && signedIn()) {
            const InstantRequest request = *pending_;
            pending_.reset();
            // After the route's own start-up.
            QTimer::singleShot(0, this, [this, request] { carryOut(request); });
        }
    });
}

bool InstantCapture::signedIn() {
    return Router::instance().stackNames().contains(kMainRoute);
}

QString InstantCapture::submit(const InstantRequest& request) {
    if (request.action == InstantRequest::Action::Show) {
        showWindow();
        return {};
    }
    const auto screenCapture = findDataLayer<ScreenCapture>("ScreenCapture");
    if (request.action == InstantRequest::Action::Capture &&
        (capturing_ || screenCapture->isBusy())) {
        const QString refusal = QStringLiteral("A screenshot is already being taken");
        Notices::instance().show(QStringLiteral("Cannot take screenshot"), refusal, Notices::kRed);
        return refusal;
    }
    if (!signedIn()) {
        // The newest request waits; sign-in comes first.
        pending_ = request;
        showWindow();
        Notices::instance().show(QStringLiteral("Sign in first"),
                                 QStringLiteral("Your %1 follows once you are signed in.")
                                     .arg(request.action == InstantRequest::Action::Capture
                                              ? QStringLiteral("screenshot")
                                              : QStringLiteral("recording")),
                                 Notices::kRed);
        return {};
    }
    carryOut(request);
    return {};
}

void InstantCapture::carryOut(const InstantRequest& request) {
    if (request.action == InstantRequest::Action::Capture) {
        capture(request);
    } else if (request.action == InstantRequest::Action::Record) {
        record(request);
    }
}

bool InstantCapture::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Hide && pending_) {
        pending_.reset();
        const QString reason =
            QStringLiteral("The request was dropped: the window was closed before sign-in.");
        Notices::instance().show(QStringLiteral("Not signed in"), reason, Notices::kRed);
        emit dropped(reason);
    }
    return QObject::eventFilter(watched, event);
}

void InstantCapture::showWindow() {
    if (!window_) {
        return;
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

QCoro::Task<> InstantCapture::capture(InstantRequest request) {
    capturing_ = true;
    QPointer<InstantCapture> self(this);
    if (request.delayMs > 0) {
        // The Screenshoot tab's countdown: Esc there or the tray's entry cancels it.
        const std::shared_ptr<CaptureController> controller = findController<CaptureController>();
        const bool counted = co_await controller->countDown(request.delayMs);
        if (!self) {
            co_return;
        }
        if (!counted) {
            capturing_ = false;
            co_return;
        }
    }
    const std::shared_ptr<ScreenCapture> screenCapture =
        findDataLayer<ScreenCapture>("ScreenCapture");
    const QImage shot = co_await screenCapture->take(request.target);
    if (!self) {
        co_return;
    }
    if (shot.isNull()) {
        capturing_ = false;
        // A cancel leaves nothing; a failure says why.
        if (!screenCapture->errorString().isEmpty()) {
            Notices::instance().show(QStringLiteral("Cannot take screenshot"),
                                     screenCapture->errorString(), Notices::kRed);
        }
        co_return;
    }
    const QString path = co_await AppUtils::generateFilename(QStringLiteral("screenshoot"),
                                                             QStringLiteral("png"));
    QFuture<QString> written = QtConcurrent::run(&writePng, shot, path);
    const QString failure = co_await written;
    if (!self) {
        co_return;
    }
    capturing_ = false;
    if (!failure.isEmpty()) {
        Notices::instance().show(QStringLiteral("Cannot take screenshot"), failure, Notices::kRed);
        co_return;
    }
    emit captured(path);
    if (request.copy) {
        CopyHandover::copyFile(path);
    }
    if (request.upload && signedIn()) {
        const auto controller = findController<CaptureController>();
        controller->setFile(path, path, QStringLiteral("CAPTURE"));
        controller->upload();
    }
    if (request.copy || request.upload) {
        co_return;
    }
    if (SubWindowOpener::open(Json{{"imagePath", path.toStdString()}, {"type", "CAPTURE"}},
                              SubWindowOpener::kCapturePreviewSize) < 0) {
        Notices::instance().show(QStringLiteral("Cannot open the preview"),
                                 QStringLiteral("Your screenshot is at %1").arg(path),
                                 Notices::kRed);
    }
}

QCoro::Task<> InstantCapture::record(InstantRequest request) {
    QPointer<InstantCapture> self(this);
    RecorderView* view = window_ ? window_->findChild<RecorderView*>() : nullptr;
    if (!view) {
        co_return;
    }
    QPointer<RecorderView> viewGuard(view);
    const auto controller = findController<RecorderController>();
    // A running recording stops; otherwise one of the asked kind starts.
    if (!controller->isRecording()) {
        const bool window = request.target == CaptureMode::Window;
        controller->setRecorderType(
            RECORDER_EXTENSION(window ? RECORDER::WINDOW : RECORDER::FULLSCREEN));
        if (window) {
            co_await view->getWindowList();
            if (!self || !viewGuard) {
                co_return;
            }
        }
    }
    view->recordButton()->click();
}

}  // namespace tandrel
