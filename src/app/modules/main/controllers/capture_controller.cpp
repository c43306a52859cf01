#include "app/modules/main/controllers/capture_controller.h"

#include <algorithm>

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <chrono>

#include "app/data/data_layer.h"
#include "platform/capture/screen_capture.h"

namespace tandrel {

CaptureController::CaptureController(QObject* parent)
    : UploadTabController(QStringLiteral("CAPTURE"), QStringLiteral("CAPTURE"), parent),
      capture_(findDataLayer<ScreenCapture>("ScreenCapture")) {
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

QCoro::Task<bool> CaptureController::countDown(int delayMs) {
    const quint64 run = ++countdownRun_;
    QPointer<CaptureController> self(this);
    int leftMs = std::max(delayMs, 0);
    while (leftMs > 0) {
        setCountdown((leftMs + 999) / 1000);
        const int step = leftMs % 1000 != 0 ? leftMs % 1000 : 1000;
        co_await QCoro::sleepFor(std::chrono::milliseconds(step));
        if (!self || countdownRun_ != run) {
            co_return false;
        }
        leftMs -= step;
    }
    setCountdown(0);
    co_return true;
}

void CaptureController::cancelCountdown() {
    ++countdownRun_;
    setCountdown(0);
}

bool CaptureController::isAccessAllowed() const {
    return capture_->isAccessAllowed();
}

}  // namespace tandrel
