#include "app/modules/main/controllers/recorder_controller.h"

#include <QTimer>

#include "app/core/values/app_constanst.h"
#include "app/data/local/recording_sound_settings.h"
#include "platform/storage_box.h"
#include "platform/window/window_manager.h"

namespace tandrel {

RecorderController::RecorderController(QObject* parent)
    : UploadTabController(QStringLiteral("RECORD"), QStringLiteral("RECORD"), parent) {
    const RecordingSoundSettings settings(StorageBox::open());
    soundSource_ = settings.source();
    soundMicrophone_ = settings.microphone();
}

RecorderController::~RecorderController() = default;

void RecorderController::stopTicking() {
    if (tick_) {
        tick_->stop();
        tick_->deleteLater();
        tick_ = nullptr;
    }
}

void RecorderController::setCountdownReady(bool withOverlay) {
    stopTicking();
    withOverlay_ = withOverlay;
    countdown_ = kCountdownSeconds;
    emit recordingChanged();
    tick_ = new QTimer(this);
    tick_->setInterval(1000);
    connect(tick_, &QTimer::timeout, this, &RecorderController::onCountdownTick);
    tick_->start();
}

void RecorderController::onCountdownTick() {
    countdown_ = qMax(0, countdown_ - 1);
    emit recordingChanged();
    if (countdown_ > 0) {
        return;
    }
    stopTicking();
    setIsRecording(true);
    if (withOverlay_) {
        WindowManager::instance().setFullTransparency(true);
    }
}

void RecorderController::setIsRecording(bool recording) {
    isRecording_ = recording;
    elapsedSeconds_ = 0;
    stopTicking();
    if (recording) {
        if (withOverlay_) {
            WindowManager& window = WindowManager::instance();
            window.setFixedSize(AppConstanst::size);
            window.alignTopLeft();
            // After the size: sizing a window ends its full-screen state.
            window.setFullScreen(true);
        }
        tick_ = new QTimer(this);
        tick_->setInterval(1000);
        connect(tick_, &QTimer::timeout, this, [this] {
            ++elapsedSeconds_;
            emit recordingChanged();
        });
        tick_->start();
    }
    emit recordingChanged();
}

QString RecorderController::formatedTime() const {
    return formatedTime(elapsedSeconds_);
}

QString RecorderController::formatedTime(int elapsedSeconds) {
    const auto twoDigits = [](int value) {
        return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
    };
    return twoDigits(elapsedSeconds / 60) + QStringLiteral(" : ") + twoDigits(elapsedSeconds % 60);
}

void RecorderController::addWindows(const QList<WindowsActive>& windows) {
    if (windows.isEmpty()) {
        return;
    }
    windowSelected_ = windows.first();
    windowList_ = windows;
    emit selectionChanged();
}

void RecorderController::setWindowSelected(const WindowsActive& entry) {
    windowSelected_ = entry;
    emit selectionChanged();
}

void RecorderController::setRecorderType(const QString& text) {
    recordType_ = text;
    emit selectionChanged();
}

void RecorderController::setRecorderPath(const QString& path) {
    recorderPath_ = path;
}

void RecorderController::setIsAnnonationProccess(bool busy) {
    isAnnonationProccess_ = busy;
    emit recordingChanged();
}

bool RecorderController::recordsMicrophone() const {
    return soundSource_ == u"microphone" || soundSource_ == u"both";
}

void RecorderController::setSoundSource(const QString& source) {
    RecordingSoundSettings settings(StorageBox::open());
    settings.save(source, soundMicrophone_);
    soundSource_ = settings.source();
    emit soundChanged();
}

void RecorderController::setSoundMicrophone(const QString& microphone) {
    RecordingSoundSettings(StorageBox::open()).save(soundSource_, microphone);
    soundMicrophone_ = microphone;
    emit soundChanged();
}

void RecorderController::setSoundLevel(float level) {
    soundLevel_ = level;
    emit soundLevelChanged();
}

void RecorderController::onClose() {
    stopTicking();
    UploadTabController::onClose();
}

}  // namespace tandrel
