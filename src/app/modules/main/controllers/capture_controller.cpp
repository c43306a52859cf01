/*
 * Takes screenshots for the capture tab: it accepts or refuses an order at once, then counts down,
 * captures and delivers the file in a coroutine. The order decides whether the file is copied,
 * uploaded or opened in a preview. capturing_ spans the countdown and the capture, so one order
 * runs at a time. The coroutine can outlive the controller and the member's session, so it checks
 * both before it uploads or opens anything.
 */
#include "app/modules/main/controllers/capture_controller.h"

#include <algorithm>

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <chrono>

#include "app/data/data_layer.h"
#include "app/core/helper/copy_handover.h"
#include "app/core/utils/sub_window_opener.h"
#include "app/core/values/app_utils.h"
#include "app/data/local/pending_upload_stash.h"
#include "app/data/local/scroll_capture_settings.h"
#include "app/data/model/tabs.h"
#include "platform/capture/screen_capture.h"
#include "platform/notices.h"
#include "platform/storage_box.h"

namespace tandrel {

CaptureController::CaptureController(QObject* parent)
    : UploadTabController(tabKey(TABS::CAPTURE), tabKey(TABS::CAPTURE), parent),
      capture_(findDataLayer<ScreenCapture>("ScreenCapture")) {
    // Asks for screen access as soon as the tab's controller exists, not at the first screenshot.
    if (!isAccessAllowed()) {
        capture_->requestAccess();
    }
}

void CaptureController::setCaptureType(const QString& type) {
    if (type == captureType_) {
        return;
    }
    captureType_ = type;
    emit captureTypeChanged(type);
}

const QList<int>& CaptureController::delays() {
    static const QList<int> seconds{0, 3, 5, 10};
    return seconds;
}

void CaptureController::setCaptureDelay(int seconds) {
    // Values outside delays() are ignored without a signal: 5 is taken, 4 leaves the old delay.
    if (seconds == captureDelay_ || !delays().contains(seconds)) {
        return;
    }
    captureDelay_ = seconds;
    emit captureDelayChanged(seconds);
}

void CaptureController::setCountdown(int secondsLeft) {
    if (secondsLeft == countdown_) {
        return;
    }
    countdown_ = secondsLeft;
    emit countdownChanged(secondsLeft);
}

// Returns true when the time has run out and false when the run was cancelled, replaced or lost
// its controller. The odd part is slept first, so 2500 ms shows 3 for 500 ms, then 2 and 1 for a
// second each. A delay of zero or less finishes without waiting.
QCoro::Task<bool> CaptureController::countDown(int delayMs) {
    const quint64 run = ++countdownRun_;
    QPointer<CaptureController> self(this);
    int leftMs = std::max(delayMs, 0);
    while (leftMs > 0) {
        setCountdown((leftMs + 999) / 1000);
        const int step = leftMs % 1000 != 0 ? leftMs % 1000 : 1000;
        co_await QCoro::sleepFor(std::chrono::milliseconds(step));
        // The controller may be gone after the sleep, so `self` is tested before the member is
        // read. A changed run number means that a cancel or a newer countdown has taken over.
        if (!self || countdownRun_ != run) {
            co_return false;
        }
        leftMs -= step;
    }
    setCountdown(0);
    co_return true;
}

void CaptureController::cancelCountdown() {
    // Does not wake the sleeping run; that run sees the new number when its current step of at
    // most one second ends.
    ++countdownRun_;
    setCountdown(0);
}

ActionAnswer CaptureController::takeScreenshot(const Order& order) {
    // capturing_ also covers the countdown, when capture_ has not been started yet.
    if (capturing_ || capture_->isBusy()) {
        const QString refusal = QStringLiteral("A screenshot is already being taken");
        return ActionAnswer::refuse(refusal);
    }
    if (order.mode == CaptureMode::Scroll) {
        const QString unavailable = ScreenCapture::scrollUnavailableReason();
        if (!unavailable.isEmpty()) {
            return ActionAnswer::refuse(unavailable);
        }
        // Read for each scrolling capture, so a changed setting counts from the next one.
        capture_->setScrollLimit(ScrollCaptureSettings(StorageBox::open()).maxHeight());
    }
    runScreenshot(order);
    return ActionAnswer::accept();
}

// Takes the order by value because the caller's object may be gone after the first wait.
QCoro::Task<> CaptureController::runScreenshot(Order order) {
    capturing_ = true;
    QPointer<CaptureController> self(this);
    // The screenshot belongs to whoever asked; a sign-out meanwhile disposes this controller.
    const QString member = PendingUploadStash::memberOf(StorageBox::open());
    // Keeps the capture object alive through the waits even if the controller is disposed.
    const std::shared_ptr<ScreenCapture> capture = capture_;
    const bool counted = co_await countDown(order.delayMs);
    if (!self) {
        co_return;
    }
    if (!counted) {
        capturing_ = false;  // cancelled: no file, no preview
        co_return;
    }
    const QString path = co_await AppUtils::generateFilename(QStringLiteral("screenshoot"),
                                                             QStringLiteral("png"));
    const bool taken = co_await capture->capture(path, order.mode);
    // Cleared before the result is looked at, so a failed capture does not block the next order.
    if (self) {
        capturing_ = false;
    }
    if (!taken) {
        // A cancelled capture leaves nothing; a failed one says why.
        if (!capture->errorString().isEmpty()) {
            Notices::instance().show(QStringLiteral("Cannot take screenshot"),
                                     capture->errorString(), Notices::kRed);
        }
        co_return;
    }
    // Signing out and back in as someone else must not pass, so the member is compared with the
    // one noted at the start.
    const bool sameMember = self && !isClosed() &&
                            PendingUploadStash::memberOf(StorageBox::open()) == member;
    if (!capture->note().isEmpty()) {
        Notices::instance().show(QStringLiteral("Scrolling stopped"), capture->note(),
                                 Notices::kRed);
    }
    if (self) {
        emit captured(path);
    }
    if (order.copy) {
        CopyHandover::copyFile(path);
    }
    if (!sameMember) {
        // A copy-only order is already fulfilled at this point and needs no notice.
        if (order.upload || !order.copy) {
            // Neither another member's list nor a preview that would send it there.
            Notices::instance().show(QStringLiteral("Screenshot kept"),
                                     QStringLiteral("You signed out while it was taken, so it was "
                                                    "not %1. It is at %2")
                                         .arg(order.upload ? QStringLiteral("uploaded")
                                                           : QStringLiteral("opened"),
                                              path),
                                     Notices::kRed);
        }
        co_return;
    }
    if (order.upload) {
        setFile(path, path, tabKey(TABS::CAPTURE));
        upload();
    }
    // The preview is only for orders that asked for neither a copy nor an upload.
    if (order.copy || order.upload) {
        co_return;
    }
    const qint64 id =
        SubWindowOpener::open(Json{{"imagePath", toStd(path)}, {"type", toStd(tabKey(TABS::CAPTURE))}},
                              SubWindowOpener::kCapturePreviewSize);
    // A negative id means that no window opened; the notice then tells where the file is.
    if (id < 0) {
        Notices::instance().show(QStringLiteral("Cannot open the preview"),
                                 QStringLiteral("Your screenshot is at %1").arg(path), Notices::kRed);
        co_return;
    }
    emit previewOpened(id, path);
}

bool CaptureController::isAccessAllowed() const {
    return capture_->isAccessAllowed();
}

}  // namespace tandrel
