#pragma once

#include <QFuture>
#include <QPromise>
#include <QTimer>

#include <memory>
#include <optional>

#include "screenrecorder/method_channel.h"

namespace tandrel {

class RecordingSession;
struct RecordingRequest;

// The channel "screenrecorder": records the X screen or one window into an MP4 file and lists
// the recordable windows. Opening, grabbing, encoding and finishing run on worker threads; the
// calls resume on the caller's thread. Starts and stops are taken one at a time, in order.
class ScreenRecorderChannel : public MethodChannel {
    Q_OBJECT

  public:
    static constexpr char kChannelName[] = "screenrecorder";

    // display: the X display to record; empty means $DISPLAY.
    explicit ScreenRecorderChannel(QObject* parent = nullptr);
    ScreenRecorderChannel(QString display, QObject* parent);
    // A recording still running is finished and its file completed (this blocks).
    ~ScreenRecorderChannel() override;

    QCoro::Task<MethodResult> invokeMethod(const QString& method,
                                           const QVariantMap& arguments = {}) override;

    bool isRecording() const { return session_ != nullptr; }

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

  private:
    void watchSound();
    QCoro::Task<MethodResult> getWindowList();
    QCoro::Task<MethodResult> startRecording(QVariantMap arguments, bool oneWindow);
    QCoro::Task<MethodResult> stopRecording();
    // Waits until no other start or stop runs and claims the turn; false when the channel
    // was destroyed meanwhile.
    QCoro::Task<bool> takeTurn();
    void endTurn();

    QString display_;
    std::shared_ptr<RecordingSession> session_;
    QTimer soundWatch_;
    bool soundLossTold_ = false;
    std::optional<QPromise<void>> turn_;
    QFuture<void> turnDone_;
};

}  // namespace tandrel
