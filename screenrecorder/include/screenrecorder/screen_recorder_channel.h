#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <QTimer>

#include <memory>
#include <optional>

#include "screenrecorder/method_channel.h"

namespace tandrel {

class RecordingSession;
struct RecordingRequest;

// The channel "screenrecorder": records the X screen, one window or an area into an MP4 file
// (with pauses left out) and lists
// the recordable windows. Opening, grabbing, encoding and finishing run on worker threads; the
// calls resume on the caller's thread. Starts and stops are taken one at a time, in order.
class ScreenRecorderChannel : public MethodChannel {
    Q_OBJECT

  public:
    static constexpr char kChannelName[] = "screenrecorder";

    // Why a recording ended.
    enum class EndReason {
        Stopped,      // a stop method was called
        SourceEnded,  // its picture ended: the window closed, the desktop stopped the cast
        Failed,       // it could not go on (a full disk, out of memory)
    };
    Q_ENUM(EndReason)

    // display: the X display to record; empty means $DISPLAY.
    explicit ScreenRecorderChannel(QObject* parent = nullptr);
    ScreenRecorderChannel(QString display, QObject* parent);
    // A recording still running is finished and its file completed (this blocks).
    ~ScreenRecorderChannel() override;

    QCoro::Task<MethodResult> invokeMethod(const QString& method,
                                           const QVariantMap& arguments = {}) override;

    // A recording runs: started and neither stopped nor ended by itself.
    bool isRecording() const { return session_ != nullptr && !endedResult_; }
    // The running recording is paused.
    bool isPaused() const;

    // Starts the recording the request describes (its path already checked), in turn with
    // the other starts and stops: the way in for layers whose frames come from elsewhere.
    QCoro::Task<MethodResult> startRequest(RecordingRequest request);

  signals:
    // While a recording with sound runs, ten times a second: its highest level since the
    // last time, 0 to 1.
    void soundLevelChanged(float level);
    // Once per recording, when a sound source went away (unplugged); the recording goes on
    // with silence in its place.
    void soundSourceLost();
    // Once per recording that was asked to show presses it cannot read (no XInput 2 on the
    // server): the recording runs without them; `message` says why.
    void inputUnavailable(const QString& message);
    // Once per recording, when it has ended and its file is complete: `path` is the finished
    // file, empty when nothing was kept; `message` says what went wrong, for logs. A recording
    // that ends by itself is finished at once; the next stop then answers as that finish did.
    void recordingEnded(tandrel::ScreenRecorderChannel::EndReason reason, const QString& path,
                        const QString& message);

  private:
    void watchSound();
    void onSessionThreadDone();
    QCoro::Task<> finishEndedSession(std::shared_ptr<RecordingSession> session);
    QCoro::Task<MethodResult> getWindowList();
    enum class Target { Screen, Window, Region };
    QCoro::Task<MethodResult> startRecording(QVariantMap arguments, Target target);
    MethodResult setPaused(bool paused);
    QCoro::Task<MethodResult> stopRecording();
    // Waits until no other start or stop runs and claims the turn; false when the channel
    // was destroyed meanwhile.
    QCoro::Task<bool> takeTurn();
    void endTurn();

    QString display_;
    std::shared_ptr<RecordingSession> session_;
    QFutureWatcher<void> sessionWatch_;
    // The finish of a recording that ended by itself, for the stop that follows.
    std::optional<MethodResult> endedResult_;
    QTimer soundWatch_;
    bool soundLossTold_ = false;
    std::optional<QPromise<void>> turn_;
    QFuture<void> turnDone_;
};

}  // namespace tandrel
