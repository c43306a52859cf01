/*
 * Answers the screen recorder's method calls on desktops where the portal's dialog chooses what is
 * shared. A start checks its arguments, opens the cast through cast_, and hands recorder_ a
 * request whose source factory builds a PipeWireSource from the portal's remote and node. Calls
 * not handled here go to recorder_ unchanged. The cast must outlast the recording that reads from
 * it, so it is closed only after a stop has been answered, a start has failed or the recording has
 * ended by itself.
 */
#include "screenrecorder/portal_recorder_channel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <unistd.h>

#include "pipewire_source.h"
#include "portal_screen_cast.h"
#include "recording_request.h"
#include "screenrecorder/recorder_error_codes.h"
#include "screenrecorder/recorder_messages.h"
#include "screenrecorder/screen_recorder_channel.h"

namespace tandrel {

namespace {

// The one entry of the window list: the window itself is chosen in the desktop's dialog.
constexpr int kDialogWindowId = 1;

// The PipeWire remote until the recording takes it over; closed if it never does.
struct RemoteFd {
    int fd;
    explicit RemoteFd(int fd) : fd(fd) {}
    ~RemoteFd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // Leaves -1 behind, so the destructor no longer closes the descriptor that was handed over.
    int release() { return std::exchange(fd, -1); }
};

}  // namespace

PortalRecorderChannel::PortalRecorderChannel(std::shared_ptr<RestoreTokenStore> tokens,
                                             QObject* parent)
    : MethodChannel(ScreenRecorderChannel::kChannelName, parent),
      tokens_(std::move(tokens)),
      recorder_(std::make_unique<ScreenRecorderChannel>(QString(), nullptr)),
      cast_(std::make_unique<PortalScreenCast>()) {
    // A cast that ended by itself is let go at once, so the next start opens a new one.
    connect(recorder_.get(), &ScreenRecorderChannel::recordingEnded, this,
            [this](ScreenRecorderChannel::EndReason reason) {
                // After a requested stop, stop() closes the cast itself once the recorder has
                // answered.
                if (reason != ScreenRecorderChannel::EndReason::Stopped) {
                    cast_->close();
                }
            });
}

// The recorder finishes a running recording before the cast's session closes.
PortalRecorderChannel::~PortalRecorderChannel() {
    recorder_.reset();
    cast_.reset();
}

bool PortalRecorderChannel::isRecording() const {
    return recorder_->isRecording();
}

QCoro::Task<MethodResult> PortalRecorderChannel::invokeMethod(const QString& method,
                                                              const QVariantMap& arguments) {
    // The desktop asks the member in its own dialog when a recording starts.
    if (method == recorder_method::kIsAccessAllowed || method == recorder_method::kRequestAccess) {
        co_return MethodResult::success(true);
    }
    if (method == recorder_method::kGetWindowList) {
        QJsonArray windows;
        auto asking = PortalScreenCast::availableSources();
        // Stays an empty list when the portal cannot share single windows.
        if ((co_await asking) & PortalScreenCast::Window) {
            windows.append(QJsonObject{{recorder_key::kWindowId, kDialogWindowId},
                                       {recorder_key::kTitle, "Chosen when the recording starts"},
                                       {recorder_key::kAppName, "Desktop"}});
        }
        co_return MethodResult::success(
            QString::fromUtf8(QJsonDocument(windows).toJson(QJsonDocument::Compact)));
    }
    if (method == recorder_method::kStartRecordEntireScreen ||
        method == recorder_method::kStartRecordScreen) {
        auto call = start(arguments, method == recorder_method::kStartRecordScreen);
        co_return co_await call;
    }
    if (method == recorder_method::kStopRecordEntireScreen ||
        method == recorder_method::kStopRecordScreen) {
        auto call = stop(method);
        co_return co_await call;
    }
    auto call = recorder_->invokeMethod(method, arguments);
    co_return co_await call;
}

// Nothing is opened until the arguments are checked, so a bad call never brings up the dialog.
QCoro::Task<MethodResult> PortalRecorderChannel::start(QVariantMap arguments, bool oneWindow) {
    const QVariant path = arguments.value(recorder_key::kPath);
    if (path.typeId() != QMetaType::QString || path.toString().trimmed().isEmpty()) {
        co_return MethodResult::failure(recorder_error::kInvalidArguments,
                                        "\"path\" must be a non-empty text");
    }
    SoundRequest sound;
    if (const std::optional<QString> bad = readSoundArguments(arguments, sound)) {
        co_return MethodResult::failure(recorder_error::kInvalidArguments, *bad);
    }
    // opening_ covers the time the dialog is open, when the recorder is not recording yet; without
    // it a second start could open another cast. No co_await lies between this check and setting
    // the flag.
    if (opening_ || recorder_->isRecording()) {
        co_return MethodResult::failure(recorder_error::kAlreadyRecording,
                                        "a recording is already running");
    }
    // The channel can be destroyed while the coroutine is suspended, so members may be used after
    // a co_await only if self is still set.
    QPointer<PortalRecorderChannel> self(this);
    opening_ = true;
    const QString token = tokens_ ? tokens_->restoreToken() : QString();
    auto opening = cast_->open(oneWindow ? PortalScreenCast::Window : PortalScreenCast::Monitor,
                               token);
    PortalScreenCast::Opened opened = co_await opening;
    // Wrapped before the checks below, so that each early return closes the descriptor. Copies of
    // the factory lambda share this one owner, which rules out closing it twice.
    auto remote = std::make_shared<RemoteFd>(opened.fd);
    if (!self) {
        co_return MethodResult::failure(recorder_error::kChannelClosed,
                                        "the screen recorder was closed during the call");
    }
    opening_ = false;
    if (opened.result.isError()) {
        co_return opened.result;
    }
    // The portal may answer with a new token, which replaces the stored one for the next start; an
    // empty answer leaves the old one.
    if (tokens_ && !opened.restoreToken.isEmpty()) {
        tokens_->setRestoreToken(opened.restoreToken);
    }
    RecordingRequest request;
    request.path = path.toString();
    request.sound = sound;
    const quint32 node = opened.node;
    const int framesPerSecond = request.framesPerSecond;
    // The first call moves the descriptor into the source; if the factory is never called, it is
    // closed with the last copy of the lambda. The lambda captures plain values, not this, so it
    // does not depend on the channel staying alive.
    request.openSource = [remote, node, framesPerSecond]() -> std::unique_ptr<FrameSource> {
        return std::make_unique<PipeWireSource>(remote->release(), node, framesPerSecond);
    };
    auto starting = recorder_->startRequest(std::move(request));
    const MethodResult result = co_await starting;
    // No recording is running to end the cast later, so it is closed here.
    if (self && result.isError()) {
        cast_->close();
    }
    co_return result;
}

// The method name is taken by value, which keeps it alive in the coroutine while the recorder
// finishes the file.
QCoro::Task<MethodResult> PortalRecorderChannel::stop(QString method) {
    QPointer<PortalRecorderChannel> self(this);
    auto stopping = recorder_->invokeMethod(method);
    const MethodResult result = co_await stopping;
    // The cast is closed whether or not the stop succeeded, so the desktop does not go on sharing
    // the screen.
    if (self) {
        cast_->close();
    }
    co_return result;
}

}  // namespace tandrel
