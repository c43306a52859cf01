#pragma once

#include <QFuture>
#include <QPromise>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "frame_converter.h"
#include "h264_mp4_writer.h"
#include "input_overlay.h"
#include "pause_clock.h"
#include "recording_file.h"
#include "recorder_error.h"
#include "recording_request.h"
#include "frame_source.h"
#include "sound_track.h"
#include "x11_grab_source.h"
#include "xinput_reader.h"

namespace tandrel {

// One running recording: grabs, converts and encodes on a thread of its own until finished.
class RecordingSession {
  public:
    // Opens everything, records the first frame and starts the recording thread. Blocking;
    // throws RecorderError, leaving no file behind.
    static std::unique_ptr<RecordingSession> start(const RecordingRequest& request);

    // Finishes a recording that was not finished (keeping what was recorded).
    ~RecordingSession();

    RecordingSession(const RecordingSession&) = delete;
    RecordingSession& operator=(const RecordingSession&) = delete;

    // Stops the thread, completes the file and moves it onto its path. Blocking; throws
    // RecorderError, and then no file is at the path. Only the first call does anything.
    // A recording that failed for another reason than writing (out of memory, the encoder)
    // keeps what was written: see failure().
    void finish();
    // Stops the thread and throws away what was recorded: nothing is left at the path nor
    // beside it. Blocking. Does nothing after finish().
    void discard();

    // A paused recording grabs and encodes nothing; after it the recording continues from
    // where it stopped, picture and sound alike. Any thread; the thread takes it up at its
    // next frame.
    void pause();
    void resume();
    bool paused() const;

    QString path() const { return file_.finalPath(); }
    int framesWritten() const { return writer_.framesWritten(); }
    // True once a sound source went away; the sound goes on as silence.
    bool soundSourceLost() const { return sound_ && sound_->sourceLost(); }
    // The sound's highest level since the last call, 0 to 1; 0 without sound. Any thread.
    float takeSoundLevel() { return sound_ ? sound_->takeLevel() : 0.0f; }
    // True when the source went away (its window closed) before finish() was called.
    bool sourceEnded() const { return sourceEnded_; }
    // Finishes when the recording thread has stopped: asked to, or by itself (the source
    // ended, or the recording failed).
    QFuture<void> threadDone() const { return threadDone_; }
    // Whether the thread stopped by itself rather than because it was asked to.
    bool endedByItself() const { return sourceEnded_ || failed_; }
    // Why the recording failed while it ran, once finish() has kept what was written.
    std::optional<RecorderError> failure() const { return failure_; }
    // Why the presses asked to be shown are not (no XInput 2 on the server); empty when they
    // are or none were asked for.
    QString inputNotice() const { return inputNotice_; }

  private:
    explicit RecordingSession(const RecordingRequest& request);

    void recordFirstFrame();
    // Records one grabbed picture; false when the source is gone.
    bool recordNext();
    void run();
    // Holds the thread while a pause is asked for; false when none is.
    bool holdWhilePaused();
    void stopThread();
    int64_t soundEndFrame() const;
    void openInput(const RecordingRequest& request);
    void drawInput(AVFrame* frame, int64_t frameUs);

    int framesPerSecond_;
    RecordingFile file_;
    std::unique_ptr<FrameSource> source_;
    FrameConverter converter_;
    std::unique_ptr<SoundTrack> sound_;  // before the writer, which adds its stream
    H264Mp4Writer writer_;
    av::PacketPtr packet_;
    std::unique_ptr<XInputReader> input_;  // with overlay_, or neither
    std::unique_ptr<InputOverlay> overlay_;
    QString inputNotice_;
    int64_t firstUs_ = 0;  // the first picture, on the recording's clock
    PauseClock clock_;     // the thread's only
    int64_t lastFrameIndex_ = -1;

    std::thread thread_;
    std::atomic<bool> stopRequested_ = false;
    mutable std::mutex pauseMutex_;
    std::condition_variable pauseChanged_;
    bool pauseWanted_ = false;
    std::atomic<bool> sourceEnded_ = false;
    std::atomic<bool> failed_ = false;
    std::optional<RecorderError> failure_;  // written by the thread before it ends
    QPromise<void> threadPromise_;
    QFuture<void> threadDone_;
    bool finished_ = false;
};

}  // namespace tandrel
