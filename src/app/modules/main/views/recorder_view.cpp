#include "app/modules/main/views/recorder_view.h"

#include <QCoro/QCoroTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "app/bindings/recorder_channel_binding.h"
#include "app/core/utils/app_images.h"
#include "app/core/utils/sub_window_opener.h"
#include "app/core/values/app_constanst.h"
#include "app/core/values/app_utils.h"
#include "app/core/widget/loading.h"
#include "app/data/data_layer.h"
#include "app/data/model/recorder.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "app/modules/main/widget/modal_record_type.h"
#include "app/modules/main/widget/modal_select_window.h"
#include "app/modules/main/widget/record_sound_picker.h"
#include "flavors/app_logger.h"
#include "platform/media/media_probe.h"
#include "platform/notices.h"
#include "platform/router.h"
#include "platform/window/window_manager.h"
#include "screenrecorder/portal_recorder_channel.h"
#include "screenrecorder/recorder_error_codes.h"
#include "screenrecorder/screen_recorder_channel.h"
#include "screenrecorder/sound_level_meter.h"

namespace tandrel {

namespace {

const QString kOnRecordingRoute = QStringLiteral("/on-recording");

// What the member is told about a failed call of the recorder; its own messages are for logs.
QString failureText(const MethodError& error) {
    namespace codes = recorder_error;
    if (error.code == codes::kDisplayUnavailable) {
        return QStringLiteral(
            "The screen cannot be reached for recording: this program has no access to the X "
            "display.");
    }
    if (error.code == codes::kWindowNotFound) {
        return QStringLiteral(
            "The chosen window has closed. Refresh the window list and choose another.");
    }
    if (error.code == codes::kWindowNotVisible) {
        return QStringLiteral("The chosen window is not shown on the screen. Show it and start "
                              "again.");
    }
    if (error.code == codes::kPathNotWritable) {
        return QStringLiteral(
            "The recording could not be written: the disk is full or the documents folder cannot "
            "be written. Nothing was kept.");
    }
    if (error.code == codes::kSoundUnavailable) {
        return QStringLiteral(
            "The sound cannot be recorded: the sound server or the chosen microphone is not "
            "available. Choose another microphone, or record without sound.");
    }
    if (error.code == codes::kAlreadyRecording) {
        return QStringLiteral("A recording is already running.");
    }
    if (error.code == codes::kPortalUnavailable) {
        return QStringLiteral("This desktop does not let programs record the screen (%1).")
            .arg(error.message);
    }
    if (error.code == codes::kPipeWireUnavailable) {
        return QStringLiteral(
            "The screen cannot be recorded: PipeWire, which carries the picture on this desktop, "
            "is not running.");
    }
    if (error.code == codes::kStreamEnded) {
        return QStringLiteral("The desktop stopped sharing the screen before recording began.");
    }
    return QStringLiteral("The screen could not be recorded. Nothing was kept.");
}

QRect screenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

RecorderView::RecorderView(QWidget* parent)
    : FileTabView(TABS::RECORD, QStringLiteral(":/images/ic_record.png"),
                  QStringLiteral("Record Videos"), parent),
      controller_(findController<RecorderController>()),
      channel_(RecorderChannelBinding::channel()) {
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    typePicker_ = new ModalRecordType(area);
    column->addWidget(typePicker_);

    windowRow_ = new QWidget(area);
    auto* windowLine = new QHBoxLayout(windowRow_);
    windowLine->setContentsMargins(0, 0, 0, 0);
    windowPicker_ = new ModalSelectWindow(windowRow_);
    refresh_ = new QToolButton(windowRow_);
    refresh_->setIcon(AppImages::icon(QStringLiteral(":/images/ic_refresh.png")));
    refresh_->setIconSize(QSize(22, 22));
    refresh_->setAutoRaise(true);
    refresh_->setToolTip(QStringLiteral("Refresh the window list"));
    refresh_->setAccessibleName(QStringLiteral("Refresh the window list"));
    windowLine->addWidget(windowPicker_);
    windowLine->addWidget(refresh_);
    windowLine->addStretch();
    column->addWidget(windowRow_);

    soundPicker_ = new RecordSoundPicker(area);
    column->addWidget(soundPicker_);
    meter_ = new SoundLevelMeter(this);

    overlayNotice_ = new QLabel(
        QStringLiteral("This desktop does not let a window stay above the others, so recordings "
                       "here run without the drawing tools. Stop a recording from this tab or "
                       "from the tray."),
        area);
    overlayNotice_->setWordWrap(true);
    overlayNotice_->setStyleSheet(QStringLiteral("color: #8A5A00;"));
    overlayNotice_->setVisible(!WindowManager::canStayAboveOthers());
    column->addWidget(overlayNotice_);

    recordButton_ = new QPushButton(area);
    recordButton_->setMinimumHeight(44);
    recordButton_->setCursor(Qt::PointingHandCursor);
    recordButton_->setStyleSheet(QStringLiteral(
        "QPushButton { background: #2D72CB; color: white; border: none; border-radius: 6px;"
        " font-weight: 600; }"
        "QPushButton:focus { border: 2px solid #173F75; }"));
    column->addWidget(recordButton_);

    time_ = new QLabel(area);
    time_->setAlignment(Qt::AlignCenter);
    time_->setAccessibleName(QStringLiteral("Recorded time"));
    QFont large = time_->font();
    large.setPixelSize(32);
    large.setBold(true);
    time_->setFont(large);
    column->addWidget(time_);
    setActionArea(area);

    // While the finished file is looked for.
    busyBox_ = new QWidget(this);
    busyBox_->setObjectName(QStringLiteral("recorderBusy"));
    busyBox_->setAttribute(Qt::WA_StyledBackground);
    busyBox_->setStyleSheet(
        QStringLiteral("#recorderBusy { background: white; border-radius: 12px; }"));
    busyBox_->setAccessibleName(QStringLiteral("Looking for the recording"));
    auto* ringBox = new QVBoxLayout(busyBox_);
    ringBox->addWidget(new ProgressRing(busyBox_), 0, Qt::AlignCenter);
    busyBox_->setGeometry(0, 0, 72, 72);

    connect(typePicker_, &ModalRecordType::typeChosen, this, [this](const QString& text) {
        controller_->setRecorderType(text);
        if (isWindowType()) {
            getWindowList();
        }
    });
    connect(windowPicker_, &ModalSelectWindow::windowChosen, controller_.get(),
            &RecorderController::setWindowSelected);
    connect(refresh_, &QToolButton::clicked, this, [this] { getWindowList(); });
    connect(recordButton_, &QPushButton::clicked, this, &RecorderView::onRecordButton);
    connect(soundPicker_, &RecordSoundPicker::sourceChosen, this,
            &RecorderView::onSoundSourceChosen);
    connect(soundPicker_, &RecordSoundPicker::microphoneChosen, controller_.get(),
            &RecorderController::setSoundMicrophone);
    connect(controller_.get(), &RecorderController::soundChanged, this, &RecorderView::redraw);
    connect(meter_, &SoundLevelMeter::levelChanged, soundPicker_, &RecordSoundPicker::showLevel);
    connect(meter_, &SoundLevelMeter::unavailable, this, [this] {
        meteredMicrophone_.clear();
        soundPicker_->showLevel(0);
    });
    auto* recorder = qobject_cast<ScreenRecorderChannel*>(channel_.get());
    if (auto* portal = qobject_cast<PortalRecorderChannel*>(channel_.get())) {
        recorder = portal->recorder();
    }
    if (recorder) {
        connect(recorder, &ScreenRecorderChannel::soundLevelChanged, controller_.get(),
                &RecorderController::setSoundLevel);
        connect(recorder, &ScreenRecorderChannel::soundSourceLost, this, [] {
            Notices::instance().show(
                QStringLiteral("Sound source lost"),
                QStringLiteral("The microphone or the desktop's sound went away. The recording "
                               "goes on with silence in its place."),
                Notices::kRed);
        });
    }
    connect(controller_.get(), &RecorderController::selectionChanged, this, &RecorderView::redraw);
    connect(controller_.get(), &RecorderController::recordingChanged, this, &RecorderView::redraw);
    redraw();
}

RecorderView::~RecorderView() = default;

bool RecorderView::isWindowType() const {
    return controller_->getRecordType() == RECORDER_EXTENSION(RECORDER::WINDOW);
}

void RecorderView::redraw() {
    typePicker_->showType(controller_->getRecordType());
    windowRow_->setVisible(isWindowType());
    windowPicker_->showWindows(controller_->windowList(), controller_->windowSelected());
    recordButton_->setText(controller_->isRecording() ? QStringLiteral("Stop Recording")
                                                      : QStringLiteral("Start Recording "));
    recordButton_->setAccessibleName(recordButton_->text().trimmed());
    // Without the overlay the countdown shows here.
    const bool countingDown = overlayOpen_ && !controller_->recordsWithOverlay() &&
                              !controller_->isRecording() && controller_->countdown() > 0;
    time_->setVisible(controller_->elapsedSeconds() != 0 || countingDown);
    time_->setText(countingDown ? QString::number(controller_->countdown())
                                : controller_->formatedTime());
    busyBox_->setVisible(controller_->getAnnonationProccess());
    busyBox_->raise();
    soundPicker_->showSource(controller_->soundSource(), controller_->recordsMicrophone());
    updateMeter();
}

void RecorderView::showEvent(QShowEvent* event) {
    FileTabView::showEvent(event);
    if (controller_->recordsMicrophone()) {
        getMicrophoneList();
    }
    updateMeter();
}

void RecorderView::hideEvent(QHideEvent* event) {
    FileTabView::hideEvent(event);
    updateMeter();
}

void RecorderView::onSoundSourceChosen(const QString& source) {
    controller_->setSoundSource(source);
    if (controller_->recordsMicrophone()) {
        getMicrophoneList();
    }
}

void RecorderView::updateMeter() {
    // The recording takes the microphone itself; the meter must not hold it meanwhile.
    const bool wanted = isVisible() && controller_->recordsMicrophone() && !overlayOpen_ &&
                        !controller_->isRecording();
    if (!wanted) {
        if (!meteredMicrophone_.isNull()) {
            meter_->stop();
            meteredMicrophone_ = QString();
            soundPicker_->showLevel(0);
        }
        return;
    }
    const QString microphone = controller_->soundMicrophone();
    if (meteredMicrophone_.isNull() || meteredMicrophone_ != microphone) {
        meteredMicrophone_ = microphone.isNull() ? QStringLiteral("") : microphone;
        meter_->listen(microphone);
    }
}

QRect RecorderView::previewFrame(const QSize& video, const QRect& screen) {
    if (video.isEmpty() || screen.isEmpty()) {
        return {};
    }
    const QSize box = screen.size() * 0.8;
    const QSize fitted =
        video.width() <= box.width() && video.height() <= box.height()
            ? video
            : video.scaled(box, Qt::KeepAspectRatio);
    return QRect(QPoint(screen.x() + (screen.width() - fitted.width()) / 2,
                        screen.y() + (screen.height() - fitted.height()) / 2),
                 fitted);
}

// --- window list -------------------------------------------------------------------------------

QCoro::Task<> RecorderView::getWindowList() {
    QPointer<RecorderView> self(this);
    const std::shared_ptr<MethodChannel> channel = channel_;
    auto call = channel->invokeMethod(QStringLiteral("getWindowList"));
    const MethodResult result = co_await call;
    if (!self) {
        co_return;
    }
    if (result.isError()) {
        Notices::instance().show(QStringLiteral("Window list"), failureText(result.error()),
                                 Notices::kRed);
        co_return;
    }
    try {
        controller_->addWindows(WindowsActive::listFromJson(result.value().toString()));
    } catch (const std::exception&) {
        Notices::instance().show(QStringLiteral("Window list"),
                                 QStringLiteral("The list of windows could not be read."),
                                 Notices::kRed);
    }
}

QCoro::Task<> RecorderView::getMicrophoneList() {
    QPointer<RecorderView> self(this);
    const std::shared_ptr<MethodChannel> channel = channel_;
    auto call = channel->invokeMethod(QStringLiteral("getSoundSourceList"));
    const MethodResult result = co_await call;
    if (!self) {
        co_return;
    }
    if (result.isError()) {
        soundPicker_->showMicrophones({}, {});
        Notices::instance().show(QStringLiteral("Microphones"), failureText(result.error()),
                                 Notices::kRed);
        co_return;
    }
    QList<RecordSoundPicker::Microphone> microphones;
    const QJsonArray listed = QJsonDocument::fromJson(result.value().toString().toUtf8()).array();
    for (const QJsonValue& entry : listed) {
        const QString name = entry[QStringLiteral("name")].toString();
        if (!name.isEmpty()) {
            microphones.append({name, entry[QStringLiteral("description")].toString(name)});
        }
    }
    QString selected = controller_->soundMicrophone();
    const bool listedSelected = std::any_of(microphones.begin(), microphones.end(),
                                            [&](const auto& m) { return m.name == selected; });
    // A microphone no longer there gives way to the default one, which the list has first.
    if (!listedSelected && !microphones.isEmpty()) {
        selected = microphones.first().name;
        controller_->setSoundMicrophone(selected);
    }
    soundPicker_->showMicrophones(microphones, selected);
}

// --- start -------------------------------------------------------------------------------------

void RecorderView::onRecordButton() {
    if (controller_->getRecordType().isEmpty() ||
        (isWindowType() && controller_->windowSelected().windowID == 0) ||
        controller_->getAnnonationProccess()) {
        return;
    }
    if (controller_->isRecording()) {
        if (Router::instance().currentRoute() == kOnRecordingRoute) {
            Router::instance().back(true);
        } else if (!controller_->recordsWithOverlay()) {
            onOverlayClosed();
        }
        return;
    }
    // A countdown is already on its way.
    if (overlayOpen_) {
        return;
    }
    startScreenRecord();
}

QCoro::Task<> RecorderView::startScreenRecord() {
    QPointer<RecorderView> self(this);
    overlayOpen_ = true;
    updateMeter();
    auto naming = AppUtils::generateFilename(QStringLiteral("recorder"), QStringLiteral("mp4"));
    const QString path = co_await naming;
    if (!self) {
        co_return;
    }
    controller_->setRecorderPath(path);
    AppLogger().info(QStringLiteral("recording into ") + path);

    startTimer_ = new QTimer(this);
    startTimer_->setSingleShot(true);
    connect(startTimer_, &QTimer::timeout, this, &RecorderView::startNativeRecording);
    startTimer_->start(kStartDelayMs);

    if (!WindowManager::canStayAboveOthers()) {
        // The window would drop behind the first window the member clicks: it stays as it is,
        // and the tab and the tray stop the recording.
        controller_->setCountdownReady(false);
        co_return;
    }
    WindowManager& window = WindowManager::instance();
    window.setAlwaysOnTop(true);
    window.setFixedSize(QSize(kCountdownWindowSide, kCountdownWindowSide));
    window.center();
    Router::instance().toNamed(kOnRecordingRoute, {}, [self](const QVariant& result) {
        if (self && result.toBool()) {
            self->onOverlayClosed();
        }
    });
}

void RecorderView::startNativeRecording() {
    if (startTimer_) {
        startTimer_->deleteLater();
    }
    callStart();
}

QCoro::Task<> RecorderView::callStart() {
    QPointer<RecorderView> self(this);
    const std::shared_ptr<MethodChannel> channel = channel_;
    QVariantMap arguments{{QStringLiteral("path"), controller_->recorderPath()},
                          {QStringLiteral("sound"), controller_->soundSource()}};
    if (controller_->recordsMicrophone()) {
        arguments.insert(QStringLiteral("soundDevice"), controller_->soundMicrophone());
    }
    QString method = QStringLiteral("startRecordEntireScreen");
    if (isWindowType()) {
        method = QStringLiteral("startRecordScreen");
        arguments.insert(QStringLiteral("windowID"), controller_->windowSelected().windowID);
        arguments.insert(QStringLiteral("title"), controller_->windowSelected().title);
    }
    auto call = channel->invokeMethod(method, arguments);
    const MethodResult result = co_await call;
    if (!self || result.isSuccess()) {
        co_return;
    }
    // Nothing records: the overlay goes and the tab is as before.
    controller_->setIsRecording(false);
    endOverlay();
    if (result.error().code == recorder_error::kCancelled) {
        co_return;  // the member said no in the desktop's dialog
    }
    Notices::instance().show(QStringLiteral("Cannot start record"), failureText(result.error()),
                             Notices::kRed);
}

void RecorderView::endOverlay() {
    if (Router::instance().currentRoute() == kOnRecordingRoute) {
        Router::instance().back(false);
    }
    restoreWindow();
    overlayOpen_ = false;
    redraw();
}

// --- stop --------------------------------------------------------------------------------------

void RecorderView::onOverlayClosed() {
    restoreWindow();
    QTimer::singleShot(100, this, [this] {
        WindowManager::instance().alignTopRight();
        stopScreenRecord();
    });
}

void RecorderView::restoreWindow() {
    WindowManager& window = WindowManager::instance();
    window.setIgnoreMouseEvents(false);
    window.setFullTransparency(false);
    window.setAlwaysOnTop(false);
    window.setFullScreen(false);
    window.setFixedSize(QSize(AppConstanst::kWindowWidth, AppConstanst::kWindowHeight));
    window.alignTopRight();
}

QCoro::Task<> RecorderView::stopScreenRecord() {
    QPointer<RecorderView> self(this);
    const std::shared_ptr<MethodChannel> channel = channel_;
    // Stopped before the recorder was asked to start: there is nothing to stop.
    if (startTimer_ && startTimer_->isActive()) {
        startTimer_->stop();
        startTimer_->deleteLater();
    }
    controller_->setIsRecording(false);
    const QString path = controller_->recorderPath();
    auto call = channel->invokeMethod(isWindowType() ? QStringLiteral("stopRecordScreen")
                                                     : QStringLiteral("stopRecordEntireScreen"));
    const MethodResult result = co_await call;
    if (!self) {
        co_return;
    }
    controller_->setIsAnnonationProccess(true);
    auto wait = QCoro::sleepFor(std::chrono::milliseconds(kFileWaitMs));
    co_await wait;
    if (!self) {
        co_return;
    }
    controller_->setIsAnnonationProccess(false);
    overlayOpen_ = false;
    redraw();
    const bool found = QFileInfo(path).isFile();
    if (!found && result.isError() && result.error().code != recorder_error::kNotRecording) {
        Notices::instance().show(QStringLiteral("Recording failed"), failureText(result.error()),
                                 Notices::kRed);
    } else if (!found) {
        Notices::instance().show(QStringLiteral("File not found"), QString(), Notices::kRed);
    } else {
        auto showing = showRecording(path);
        co_await showing;
        if (!self) {
            co_return;
        }
    }
    emit recordingSettled();
}

QCoro::Task<> RecorderView::showRecording(QString path) {
    QPointer<RecorderView> self(this);
    auto probing = MediaProbe::probeAsync(path);
    const MediaInfo info = co_await probing;
    if (!self) {
        co_return;
    }
    if (!info.hasSize()) {
        Notices::instance().show(QStringLiteral("File not found"),
                                 QStringLiteral("The recording holds no picture to show."),
                                 Notices::kRed);
        co_return;
    }
    previewFrame_ = previewFrame(QSize(info.width, info.height), screenArea());
    const qint64 id = SubWindowOpener::open(Json{{"recorderPath", toStd(path)}, {"type", "RECORD"}},
                                            previewFrame_.size());
    if (id < 0) {
        Notices::instance().show(QStringLiteral("Cannot open the preview"),
                                 QStringLiteral("Your recording is at %1").arg(path), Notices::kRed);
        co_return;
    }
    emit previewOpened(id, path);
}

}  // namespace tandrel
