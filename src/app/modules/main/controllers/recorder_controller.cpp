/*
 * Runs a screen recording from the request to the preview of its file. toggleRecording settles
 * what to record, startScreenRecord names the file and starts both the countdown and the delayed
 * call to the recorder, and a stop passes through onOverlayClosed to stopScreenRecord, which waits
 * for the file and shows it. The flags underWay_, isRecording_, stopping_ and
 * isAnnonationProccess_ mark the phases and decide which requests are refused. The coroutines hold
 * a QPointer to the controller and check it before touching members after a wait, as the
 * controller may be destroyed meanwhile.
 */
#include "app/modules/main/controllers/recorder_controller.h"

#include <QCoro/QCoroTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <stdexcept>

#include "app/bindings/recorder_channel_binding.h"
#include "app/core/utils/sub_window_opener.h"
#include "app/core/values/app_constanst.h"
#include "app/core/values/app_utils.h"
#include "app/data/local/recording_input_settings.h"
#include "app/data/local/recording_sound_settings.h"
#include "app/data/model/recorder.h"
#include "app/data/model/tabs.h"
#include "app/modules/main/controllers/recorder_failure.h"
#include "app/modules/main/controllers/recording_area_chooser.h"
#include "flavors/app_logger.h"
#include "platform/media/media_probe.h"
#include "platform/notices.h"
#include "platform/router.h"
#include "platform/storage_box.h"
#include "platform/window/region_marker.h"
#include "platform/window/window_manager.h"
#include "screenrecorder/method_channel.h"
#include "screenrecorder/portal_recorder_channel.h"
#include "screenrecorder/recorder_error_codes.h"
#include "screenrecorder/recorder_messages.h"

namespace tandrel {

namespace {

const QString kOnRecordingRoute = QStringLiteral("/on-recording");

}  // namespace

RecorderController::RecorderController(QObject* parent)
    : UploadTabController(tabKey(TABS::RECORD), tabKey(TABS::RECORD), parent) {
    // The last saved sound choice is loaded once here; later changes go through the setters, which
    // save and update the fields together.
    const RecordingSoundSettings settings(StorageBox::open());
    soundSource_ = settings.source();
    soundMicrophone_ = settings.microphone();
}

RecorderController::~RecorderController() = default;

void RecorderController::stopTicking() {
    if (tick_) {
        // The timer may be the one whose timeout is being handled, as when onCountdownTick ends
        // the countdown, so it is deleted later and not on the spot. Clearing the pointer makes a
        // second call harmless.
        tick_->stop();
        tick_->deleteLater();
        tick_ = nullptr;
    }
}

void RecorderController::setCountdownReady(bool withOverlay) {
    // tick_ serves both the countdown and the recording clock, so whichever runs is ended before
    // the countdown takes it over.
    stopTicking();
    // Kept for the end of the countdown: onCountdownTick and setIsRecording change the window only
    // when an overlay is shown.
    withOverlay_ = withOverlay;
    countdown_ = kCountdownSeconds;
    emit recordingChanged();
    tick_ = new QTimer(this);
    tick_->setInterval(1000);
    connect(tick_, &QTimer::timeout, this, &RecorderController::onCountdownTick);
    tick_->start();
}

void RecorderController::onCountdownTick() {
    // A count of 3 goes to 2, 1 and 0 on successive ticks, so the recording state would begin
    // about three seconds after the countdown was set. The floor at zero keeps a stray tick from
    // showing a negative number.
    countdown_ = qMax(0, countdown_ - 1);
    emit recordingChanged();
    if (countdown_ > 0) {
        return;
    }
    stopTicking();
    setIsRecording(true);
    if (withOverlay_) {
        // Comes after setIsRecording, which has by then made the window full-screen. restoreWindow
        // takes the transparency back.
        WindowManager::instance().setFullTransparency(true);
    }
}

// Changes the shown state only; the recorder itself is asked in callStart and stopScreenRecord.
// Both directions clear the pause and the elapsed time, so a new recording starts from zero and a
// finished one leaves no old time behind.
void RecorderController::setIsRecording(bool recording) {
    isRecording_ = recording;
    paused_ = false;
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
            // The time shown is the time in the file: a pause does not count.
            if (!paused_) {
                ++elapsedSeconds_;
                emit recordingChanged();
            }
        });
        tick_->start();
    }
    emit recordingChanged();
}

QString RecorderController::formatedTime() const {
    return formatedTime(elapsedSeconds_);
}

// Minutes are not carried into hours: 75 seconds give "01 : 15" and 3725 seconds give "62 : 05".
QString RecorderController::formatedTime(int elapsedSeconds) {
    const auto twoDigits = [](int value) {
        return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
    };
    return twoDigits(elapsedSeconds / 60) + QStringLiteral(" : ") + twoDigits(elapsedSeconds % 60);
}

void RecorderController::addWindows(const QList<WindowsActive>& windows) {
    // An empty list changes nothing: the earlier list and selection stay, and no signal is sent.
    if (windows.isEmpty()) {
        return;
    }
    // A new list always moves the selection to its first entry, even if the window selected before
    // is listed again.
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
    // Set without a signal. callStart passes this path to the recorder and stopScreenRecord looks
    // for the file there.
    recorderPath_ = path;
}

void RecorderController::setIsAnnonationProccess(bool busy) {
    // Set while stopScreenRecord waits for the finished file; busyRefusal turns requests away as
    // long as it holds.
    isAnnonationProccess_ = busy;
    emit recordingChanged();
}

bool RecorderController::recordsMicrophone() const {
    // Decides whether callStart names a microphone to the recorder.
    return soundSource_ == QLatin1String(recorder_sound::kMicrophone) ||
           soundSource_ == QLatin1String(recorder_sound::kBoth);
}

void RecorderController::setSoundSource(const QString& source) {
    RecordingSoundSettings settings(StorageBox::open());
    settings.save(source, soundMicrophone_);
    // Read back from the settings after saving, so the field holds what they report and not simply
    // what was passed in.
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

// --- start and stop ----------------------------------------------------------------------------

std::shared_ptr<MethodChannel> RecorderController::channel() const {
    // The coroutines keep the returned pointer in a local, so the channel outlives their wait for
    // its answer.
    return RecorderChannelBinding::channel();
}

bool RecorderController::isWindowType() const {
    return recordType_ == RECORDER_EXTENSION(RECORDER::WINDOW);
}

bool RecorderController::isRegionType() const {
    return recordType_ == RECORDER_EXTENSION(RECORDER::REGION);
}

void RecorderController::setUnderWay(bool underWay) {
    underWay_ = underWay;
    emit recordingChanged();
}

ActionAnswer RecorderController::busyRefusal() const {
    // Saving is tested first, since underWay_ is still set then and isRecording_ already cleared,
    // which would otherwise read as a recording about to start. A running recording is not refused
    // here: for toggleRecording it means a stop.
    if (stopping_ || isAnnonationProccess_) {
        return ActionAnswer::refuse(QStringLiteral("The last recording is still being saved."));
    }
    if (underWay_ && !isRecording_) {
        return ActionAnswer::refuse(QStringLiteral("A recording is about to start."));
    }
    return ActionAnswer::accept();
}

// Starts or stops, depending on the state. An accepted start means only that it is under way: the
// recorder is asked later, and its failure is told as a notice by callStart.
QCoro::Task<ActionAnswer> RecorderController::toggleRecording(std::optional<CaptureMode> target,
                                                              bool sameArea) {
    if (ActionAnswer busy = busyRefusal(); !busy.accepted()) {
        co_return busy;
    }
    if (isRecording_) {
        stopRecording();
        co_return ActionAnswer::accept();
    }
    // Asking for the same area overrides any other target. With neither given, the type chosen
    // earlier stands.
    if (sameArea) {
        target = CaptureMode::Region;
    }
    if (target) {
        const bool window = *target == CaptureMode::Window;
        const RECORDER type = window                             ? RECORDER::WINDOW
                              : *target == CaptureMode::Region ? RECORDER::REGION
                                                                 : RECORDER::FULLSCREEN;
        setRecorderType(RECORDER_EXTENSION(type));
        if (window) {
            QPointer<RecorderController> self(this);
            // A fresh listing selects its first window, so a window recording asked for by target
            // takes that one if any was listed.
            auto listing = getWindowList();
            co_await listing;
            if (!self || isClosed()) {
                co_return ActionAnswer::refuse(QStringLiteral("The recording screen was closed."));
            }
            // Another request may have come first while the windows were listed.
            if (ActionAnswer busy = busyRefusal(); !busy.accepted()) {
                co_return busy;
            }
            // busyRefusal lets a running recording pass, since a toggle would stop it. This
            // request came to start one, so it must not end the recording that began during the
            // listing.
            if (underWay_) {
                co_return ActionAnswer::refuse(QStringLiteral("A recording is already running."));
            }
        }
    }
    if (recordType_.isEmpty()) {
        co_return ActionAnswer::refuse(QStringLiteral("Choose what to record first."));
    }
    // An id of 0 counts as no window selected.
    if (isWindowType() && windowSelected_.windowID == 0) {
        co_return ActionAnswer::refuse(QStringLiteral("There is no window to record."));
    }
    // Drops the last recording's area and its marker, so neither carries over into this one.
    clearArea();
    if (isRegionType()) {
        QPointer<RecorderController> self(this);
        // Another request while the area is framed is refused as for a start.
        setUnderWay(true);
        // Shared with the chooser so that both sides can reach it across the wait.
        auto refusal = std::make_shared<ActionAnswer>();
        auto choosing = RecordingAreaChooser::choose(sameArea, refusal);
        const QRect area = co_await choosing;
        if (!self) {
            co_return ActionAnswer::refuse(QStringLiteral("The recording screen was closed."));
        }
        if (area.isEmpty()) {
            setUnderWay(false);
            // An empty area has two meanings. If the refusal still accepts, no area was chosen,
            // and the caller alone is told; otherwise it carries a reason, which is also shown as
            // a notice. In both cases underWay_ has been cleared, so that a new request can start.
            if (refusal->accepted()) {
                co_return ActionAnswer::refuse(QStringLiteral("No area was chosen."));
            }
            Notices::instance().show(QStringLiteral("Cannot record"), refusal->refusal,
                                     Notices::kRed);
            co_return *refusal;
        }
        area_ = area;
    }
    // Not awaited: the task runs at once up to its first wait, and by then has set underWay_, so a
    // further request is already refused when this answer is given.
    startScreenRecord();
    co_return ActionAnswer::accept();
}

void RecorderController::clearArea() {
    area_ = QRect();
    if (marker_) {
        marker_->clear();
    }
}

QCoro::Task<ActionAnswer> RecorderController::togglePause() {
    if (!isRecording_ || stopping_) {
        co_return ActionAnswer::refuse(QStringLiteral("No recording is running."));
    }
    QPointer<RecorderController> self(this);
    // Fixed before the wait, so that the state set afterwards matches the method that was called.
    // paused_ changes only once the recorder has agreed; on an error the clock goes on as before.
    const bool pausing = !paused_;
    const std::shared_ptr<MethodChannel> recorder = channel();
    auto call = recorder->invokeMethod(pausing ? QLatin1String(recorder_method::kPauseRecord)
                                               : QLatin1String(recorder_method::kResumeRecord));
    const MethodResult result = co_await call;
    if (!self) {
        co_return ActionAnswer::refuse(QStringLiteral("The recording screen was closed."));
    }
    if (result.isError()) {
        co_return ActionAnswer::refuse(RecorderFailure::text(result.error()));
    }
    setPaused(pausing);
    co_return ActionAnswer::accept();
}

void RecorderController::setPaused(bool paused) {
    // Signals only a real change, so being told the same state twice does no harm.
    if (paused_ != paused) {
        paused_ = paused;
        emit recordingChanged();
    }
}

QCoro::Task<> RecorderController::getWindowList() {
    QPointer<RecorderController> self(this);
    const std::shared_ptr<MethodChannel> recorder = channel();
    auto call = recorder->invokeMethod(QLatin1String(recorder_method::kGetWindowList));
    const MethodResult result = co_await call;
    if (!self) {
        co_return;
    }
    if (result.isError()) {
        Notices::instance().show(QStringLiteral("Window list"), RecorderFailure::text(result.error()),
                                 Notices::kRed);
        co_return;
    }
    try {
        // Reading the list may throw on malformed text. The earlier list and selection then stay,
        // and a notice tells of it.
        addWindows(WindowsActive::listFromJson(result.value().toString()));
    } catch (const std::exception&) {
        Notices::instance().show(QStringLiteral("Window list"),
                                 QStringLiteral("The list of windows could not be read."),
                                 Notices::kRed);
    }
}

QCoro::Task<> RecorderController::startScreenRecord() {
    QPointer<RecorderController> self(this);
    // Set before the first wait, so that no second start can slip in while the file name is made.
    setUnderWay(true);
    auto naming = AppUtils::generateFilename(QStringLiteral("recorder"), QStringLiteral("mp4"));
    const QString path = co_await naming;
    if (!self) {
        co_return;
    }
    setRecorderPath(path);
    AppLogger().info(QStringLiteral("recording into ") + path);

    // This timer leads to the recorder, while tick_ drives the countdown on the screen. They run
    // separately, and a stop before this one fires keeps the recorder from being asked to start.
    startTimer_ = new QTimer(this);
    startTimer_->setSingleShot(true);
    connect(startTimer_, &QTimer::timeout, this, &RecorderController::startNativeRecording);
    startTimer_->start(kStartDelayMs);

    if (!WindowManager::canStayAboveOthers()) {
        // The window would drop behind the first window the member clicks: it stays as it is,
        // and the tab and the tray stop the recording.
        setCountdownReady(false);
        co_return;
    }
    WindowManager& window = WindowManager::instance();
    window.setAlwaysOnTop(true);
    window.setFixedSize(QSize(kCountdownWindowSide, kCountdownWindowSide));
    window.center();
    // The overlay closes with true for a stop and with false from endOverlay after a failed start,
    // which must not set off a stop as well.
    Router::instance().toNamed(kOnRecordingRoute, {}, [self](const QVariant& result) {
        if (self && result.toBool()) {
            self->onOverlayClosed();
        }
    });
}

void RecorderController::startNativeRecording() {
    if (startTimer_) {
        // Deleted later because this runs inside the timer's own timeout.
        startTimer_->deleteLater();
    }
    callStart();
}

// Asks the recorder to start with the method that fits the type: window, region, or the entire
// screen for everything else. On success the state is left to the countdown; on failure everything
// the start set up is undone here.
QCoro::Task<> RecorderController::callStart() {
    QPointer<RecorderController> self(this);
    const std::shared_ptr<MethodChannel> recorder = channel();
    QVariantMap arguments{{QLatin1String(recorder_key::kPath), recorderPath_},
                          {QLatin1String(recorder_key::kSound), soundSource_}};
    // The device is sent only when the source includes a microphone; a saved choice is otherwise
    // left out.
    if (recordsMicrophone()) {
        arguments.insert(QLatin1String(recorder_key::kSoundDevice), soundMicrophone_);
    }
    RecordingInputSettings(StorageBox::open()).addTo(arguments);
    QString method = QLatin1String(recorder_method::kStartRecordEntireScreen);
    if (isWindowType()) {
        method = QLatin1String(recorder_method::kStartRecordScreen);
        arguments.insert(QLatin1String(recorder_key::kWindowId), windowSelected_.windowID);
        arguments.insert(QLatin1String(recorder_key::kTitle), windowSelected_.title);
    } else if (isRegionType()) {
        method = QLatin1String(recorder_method::kStartRecordRegion);
        arguments.insert(QLatin1String(recorder_key::kX), area_.x());
        arguments.insert(QLatin1String(recorder_key::kY), area_.y());
        arguments.insert(QLatin1String(recorder_key::kWidth), area_.width());
        arguments.insert(QLatin1String(recorder_key::kHeight), area_.height());
    }
    auto call = recorder->invokeMethod(method, arguments);
    const MethodResult result = co_await call;
    // The area is tested again because a stop during the call clears it; without the test, a
    // marker could appear around a recording that has already ended.
    if (self && result.isSuccess() && isRegionType() && !area_.isEmpty()) {
        if (!marker_) {
            marker_ = new RegionMarker(this);
        }
        marker_->mark(area_);
    }
    if (!self || result.isSuccess()) {
        co_return;
    }
    clearArea();
    // Nothing records: the overlay goes and the tab is as before.
    setIsRecording(false);
    endOverlay();
    if (result.error().code == recorder_error::kCancelled) {
        co_return;  // the member said no in the desktop's dialog
    }
    Notices::instance().show(QStringLiteral("Cannot start record"),
                             RecorderFailure::text(result.error()), Notices::kRed);
}

void RecorderController::endOverlay() {
    // Going back is right only while the overlay is on top; on another route it would close a
    // screen that has nothing to do with the recording.
    if (Router::instance().currentRoute() == kOnRecordingRoute) {
        Router::instance().back(false);
    }
    restoreWindow();
    setUnderWay(false);
}

void RecorderController::stopRecording() {
    if (!isRecording_ || stopping_) {
        return;
    }
    // Closing the overlay with true comes back to onOverlayClosed.
    if (Router::instance().currentRoute() == kOnRecordingRoute) {
        Router::instance().back(true);
        return;
    }
    onOverlayClosed();
}

void RecorderController::onOverlayClosed() {
    // A stop may be asked for more than once; only the first goes on, and stopping_ stays set
    // until stopScreenRecord has waited for the file.
    if (stopping_) {
        return;
    }
    stopping_ = true;
    emit recordingChanged();
    restoreWindow();
    // The controller is the timer's context, so the call is dropped if the controller is destroyed
    // within the delay.
    QTimer::singleShot(100, this, [this] {
        WindowManager::instance().alignTopRight();
        stopScreenRecord();
    });
}

// Undoes what the countdown, the overlay and the recording state did to the window. It also runs
// when no overlay was shown. Full-screen ends before the size is set, and the alignment comes last
// because the right edge depends on the width.
void RecorderController::restoreWindow() {
    WindowManager& window = WindowManager::instance();
    window.setIgnoreMouseEvents(false);
    window.setFullTransparency(false);
    window.setAlwaysOnTop(false);
    window.setFullScreen(false);
    window.setFixedSize(QSize(AppConstanst::kWindowWidth, AppConstanst::kWindowHeight));
    window.alignTopRight();
}

QCoro::Task<> RecorderController::stopScreenRecord() {
    QPointer<RecorderController> self(this);
    const std::shared_ptr<MethodChannel> recorder = channel();
    // Stopped before the recorder was asked to start: there is nothing to stop.
    if (startTimer_ && startTimer_->isActive()) {
        startTimer_->stop();
        startTimer_->deleteLater();
    }
    setIsRecording(false);
    clearArea();
    // Copied before the waits, so the file looked for is the one this recording was given.
    const QString path = recorderPath_;
    // Only a window recording has a stop method of its own; a region is stopped with the same one
    // as the entire screen.
    auto call = recorder->invokeMethod(isWindowType()
                                           ? QLatin1String(recorder_method::kStopRecordScreen)
                                           : QLatin1String(recorder_method::kStopRecordEntireScreen));
    const MethodResult result = co_await call;
    if (!self) {
        co_return;
    }
    setIsAnnonationProccess(true);
    // Gives the file time to appear before it is looked for. Requests are still refused during
    // this wait.
    auto wait = QCoro::sleepFor(std::chrono::milliseconds(kFileWaitMs));
    co_await wait;
    if (!self) {
        co_return;
    }
    // Both flags are cleared before the setter below sends its signal, so that listeners see the
    // idle state at once and a new recording can be started while the preview is being opened.
    stopping_ = false;
    underWay_ = false;
    setIsAnnonationProccess(false);
    // The file decides, not the answer: if it exists, it is shown even when the stop returned an
    // error. Without a file, an error is told in its own words, except for "not recording", which
    // becomes the plain "File not found".
    const bool found = QFileInfo(path).isFile();
    if (!found && result.isError() && result.error().code != recorder_error::kNotRecording) {
        Notices::instance().show(QStringLiteral("Recording failed"),
                                 RecorderFailure::text(result.error()), Notices::kRed);
    } else if (!found) {
        Notices::instance().show(QStringLiteral("File not found"), QString(), Notices::kRed);
    } else {
        auto showing = showRecording(path);
        co_await showing;
        if (!self) {
            co_return;
        }
    }
    // Sent after a notice as well as after a preview, so that a listener learns of the end however
    // the recording turned out.
    emit recordingSettled();
}

QRect RecorderController::previewFrame(const QSize& video, const QRect& screen) {
    if (video.isEmpty() || screen.isEmpty()) {
        return {};
    }
    // The preview may take up to 80 percent of the screen each way; a smaller video keeps its
    // size. On a 1920x1040 screen at the origin the box is 1536x832, so a 1920x1080 video becomes
    // 1479x832 and is placed at (220, 104).
    const QSize box = screen.size() * 0.8;
    const QSize fitted =
        video.width() <= box.width() && video.height() <= box.height()
            ? video
            : video.scaled(box, Qt::KeepAspectRatio);
    return QRect(QPoint(screen.x() + (screen.width() - fitted.width()) / 2,
                        screen.y() + (screen.height() - fitted.height()) / 2),
                 fitted);
}

QCoro::Task<> RecorderController::showRecording(QString path) {
    QPointer<RecorderController> self(this);
    auto probing = MediaProbe::probeAsync(path);
    const MediaInfo info = co_await probing;
    if (!self) {
        co_return;
    }
    // A file can exist and still have no picture size, and then there is nothing to size the
    // window by.
    if (!info.hasSize()) {
        Notices::instance().show(QStringLiteral("File not found"),
                                 QStringLiteral("The recording holds no picture to show."),
                                 Notices::kRed);
        co_return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the empty rectangle makes previewFrame return an empty frame, and
    // the window is opened with that empty size.
    previewFrame_ =
        previewFrame(QSize(info.width, info.height), screen ? screen->availableGeometry() : QRect());
    const qint64 id = SubWindowOpener::open(Json{{"recorderPath", toStd(path)}, {"type", toStd(tabKey(TABS::RECORD))}},
                                            previewFrame_.size());
    // A negative id means that no window was opened. The notice names the path, so the member can
    // still find the recording.
    if (id < 0) {
        Notices::instance().show(QStringLiteral("Cannot open the preview"),
                                 QStringLiteral("Your recording is at %1").arg(path), Notices::kRed);
        co_return;
    }
    emit previewOpened(id, path);
}

// --- a recording that ended by itself ----------------------------------------------------------

namespace {

// Why the recording ended, in the member's words; empty when the stop tells it itself.
QString endedText(ScreenRecorderChannel::EndReason reason, bool keptFile, bool windowRecording,
                  bool regionRecording, bool desktopCast) {
    using Reason = ScreenRecorderChannel::EndReason;
    const QString kept = QStringLiteral(" The recording ended there; what was recorded is kept.");
    if (reason == Reason::SourceEnded) {
        // Tested before the region, so for a desktop cast the text speaks of the desktop ending
        // the sharing, even when an area was recorded.
        if (desktopCast) {
            return (windowRecording
                        ? QStringLiteral("The recorded window was closed, or the desktop stopped "
                                         "sharing it.")
                        : QStringLiteral("The desktop stopped sharing the screen.")) +
                   kept;
        }
        if (regionRecording) {
            return QStringLiteral("The monitor of the recorded area was unplugged or changed.") +
                   kept;
        }
        return (windowRecording ? QStringLiteral("The recorded window was closed.")
                                : QStringLiteral("The screen could no longer be recorded.")) +
               kept;
    }
    // A failure without a file gets no text here, since the stop that follows reports the error
    // and the member would otherwise be told twice.
    if (reason == Reason::Failed && keptFile) {
        return QStringLiteral("The recording could not go on.") + kept;
    }
    return {};
}

}  // namespace

void RecorderController::onRecordingEnded(ScreenRecorderChannel::EndReason reason,
                                          const QString& path, const QString& message) {
    if (reason == ScreenRecorderChannel::EndReason::Stopped) {
        return;  // a stop from here, which reports itself
    }
    AppLogger().info(QStringLiteral("the recording ended by itself: ") + message);
    // The portal channel is known by its type; its recordings get the texts about the desktop's
    // sharing.
    const bool desktopCast = qobject_cast<PortalRecorderChannel*>(channel().get()) != nullptr;
    const QString text =
        endedText(reason, !path.isEmpty(), isWindowType(), isRegionType(), desktopCast);
    if (!text.isEmpty()) {
        Notices::instance().show(QStringLiteral("Recording ended"), text, Notices::kRed);
    }
    // The recorder's stop then answers how the file was finished.
    stopRecording();
}

// The path is taken by value because the coroutine outlives the call, and a reference could dangle
// after the first wait.
QCoro::Task<> RecorderController::openRecording(QString path) {
    auto showing = showRecording(std::move(path));
    co_await showing;
}

void RecorderController::onClose() {
    // The timer and the marker are cleared before the base class closes, so no tick or frame stays
    // behind on a closed screen.
    stopTicking();
    clearArea();
    UploadTabController::onClose();
}

}  // namespace tandrel
