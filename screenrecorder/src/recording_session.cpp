#include "recording_session.h"

#include <chrono>
#include <new>
#include <system_error>

#include "screenrecorder/recorder_error_codes.h"
#include "x11_grab_source.h"

namespace tandrel {

namespace {

std::unique_ptr<FrameSource> openSource(const RecordingRequest& request) {
    if (request.openSource) {
        return request.openSource();
    }
    return std::make_unique<X11GrabSource>(request.display, request.windowId, request.region,
                                           request.framesPerSecond);
}

}  // namespace

RecordingSession::RecordingSession(const RecordingRequest& request)
    : framesPerSecond_(request.framesPerSecond),
      file_(request.path),
      source_(openSource(request)),
      converter_(source_->width(), source_->height(), source_->pixelFormat()),
      sound_(request.sound.choice == SoundChoice::None
                 ? nullptr
                 : std::make_unique<SoundTrack>(request.sound)),
      writer_(file_.partialPath(), converter_.width(), converter_.height(),
              request.framesPerSecond, sound_.get()),
      packet_(ffmpeg().av_packet_alloc()) {
    threadDone_ = threadPromise_.future();
    threadPromise_.start();
    if (sound_) {
        sound_->setPauseClock(&clock_);
    }
    if (!packet_) {
        throw RecorderError(recorder_error::kRecordingFailed, "out of memory");
    }
    openInput(request);
}

void RecordingSession::openInput(const RecordingRequest& request) {
    // Another program's input can only be read from the X server; frames from elsewhere (a
    // screen cast) get none drawn.
    if (!request.input.any() || request.openSource) {
        return;
    }
    try {
        input_ = std::make_unique<XInputReader>(request.display, request.windowId, request.region,
                                                request.input);
        overlay_ = std::make_unique<InputOverlay>(converter_.width(), converter_.height());
    } catch (const RecorderError& error) {
        // The recording goes on without them.
        input_.reset();
        inputNotice_ = error.message();
    }
}

void RecordingSession::drawInput(AVFrame* frame, int64_t frameUs) {
    for (InputEvent& event : input_->take()) {
        event.timeUs = clock_.toRecording(event.timeUs);
        // Only what happened while this recording ran.
        if (event.timeUs >= firstUs_) {
            overlay_->add(event);
        }
    }
    overlay_->draw(frame, frameUs);
}

std::unique_ptr<RecordingSession> RecordingSession::start(const RecordingRequest& request) {
    std::unique_ptr<RecordingSession> session(new RecordingSession(request));
    session->recordFirstFrame();
    try {
        session->thread_ = std::thread(&RecordingSession::run, session.get());
    } catch (const std::system_error&) {
        session->finished_ = true;
        session->threadPromise_.finish();
        throw RecorderError(recorder_error::kRecordingFailed, "cannot start the recording thread");
    }
    return session;
}

RecordingSession::~RecordingSession() {
    try {
        finish();
    } catch (const RecorderError&) {
        // Nothing is left at the path; there is no caller to tell.
    }
}

void RecordingSession::recordFirstFrame() {
    // A window that cannot be grabbed fails here, while the caller still waits for the start.
    // A failed start must not leave its partial file to be completed later.
    try {
        if (!recordNext() || lastFrameIndex_ < 0) {
            throw RecorderError(recorder_error::kRecordingFailed, "cannot grab the first frame");
        }
    } catch (const RecorderError&) {
        finished_ = true;
        throw;
    }
}

bool RecordingSession::recordNext() {
    if (!source_->read(packet_.get())) {
        return false;
    }
    const int64_t grabbedUs = clock_.toRecording(
        ffmpeg().av_rescale_q(packet_->pts, source_->timeBase(), AVRational{1, AV_TIME_BASE}));
    if (lastFrameIndex_ < 0) {
        firstUs_ = grabbedUs;
        if (sound_) {
            // The picture's frames and the sound share the monotonic clock.
            sound_->setOrigin(firstUs_);
        }
    }
    // Frames are placed on the frame grid by their grab time; after a stall the device
    // delivers late pictures back to back, and those whose slot is taken are left out.
    const int64_t index = ffmpeg().av_rescale_q_rnd(grabbedUs - firstUs_, AVRational{1, AV_TIME_BASE},
                                           AVRational{1, framesPerSecond_}, AV_ROUND_NEAR_INF);
    AVFrame* frame =
        index > lastFrameIndex_ ? converter_.convert(*packet_, source_->pictureId(),
                                                     source_->pictureWidth(),
                                                     source_->pictureHeight())
                                : nullptr;
    ffmpeg().av_packet_unref(packet_.get());
    if (frame) {
        if (overlay_) {
            drawInput(frame, grabbedUs);
        }
        frame->pts = index;
        writer_.write(frame);
        lastFrameIndex_ = index;
    }
    if (sound_) {
        sound_->pump(writer_, clock_.toRecording(ffmpeg().av_gettime_relative()));
    }
    return true;
}

void RecordingSession::pause() {
    {
        const std::lock_guard lock(pauseMutex_);
        pauseWanted_ = true;
    }
    pauseChanged_.notify_all();
}

void RecordingSession::resume() {
    {
        const std::lock_guard lock(pauseMutex_);
        pauseWanted_ = false;
    }
    pauseChanged_.notify_all();
}

bool RecordingSession::paused() const {
    const std::lock_guard lock(pauseMutex_);
    return pauseWanted_;
}

bool RecordingSession::holdWhilePaused() {
    std::unique_lock lock(pauseMutex_);
    if (!pauseWanted_) {
        return false;
    }
    clock_.pause(ffmpeg().av_gettime_relative());
    while (pauseWanted_ && !stopRequested_) {
        lock.unlock();
        // The sound from before the pause is still coming in; what was captured after its
        // start is left out. Taking it keeps a long pause from piling up sound.
        if (sound_) {
            sound_->pump(writer_, clock_.toRecording(ffmpeg().av_gettime_relative()));
        }
        lock.lock();
        pauseChanged_.wait_for(lock, std::chrono::milliseconds(100));
    }
    lock.unlock();
    if (input_) {
        // Pressed during the pause: not part of the recording.
        input_->take();
    }
    if (!stopRequested_) {
        source_->resumed();
    }
    // Only once the source is ready again: the time it took to open is no gap in the file.
    clock_.resume(ffmpeg().av_gettime_relative());
    return true;
}

void RecordingSession::run() {
    try {
        while (!stopRequested_) {
            if (holdWhilePaused()) {
                continue;
            }
            if (!recordNext()) {
                sourceEnded_ = true;
                break;
            }
        }
    } catch (const RecorderError& error) {
        failure_ = error;
        failed_ = true;
    } catch (const std::exception& error) {
        failure_ = RecorderError(recorder_error::kRecordingFailed, QString::fromUtf8(error.what()));
        failed_ = true;
    }
    threadPromise_.finish();
}

void RecordingSession::stopThread() {
    finished_ = true;
    {
        const std::lock_guard lock(pauseMutex_);
        stopRequested_ = true;
    }
    pauseChanged_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    threadPromise_.finish();
    // Nothing read after the stop is drawn.
    input_.reset();
    source_.reset();
}

void RecordingSession::discard() {
    if (finished_) {
        return;
    }
    stopThread();
    writer_.close();
    file_.discard();
}

int64_t RecordingSession::soundEndFrame() const {
    // The sound ends with the last picture's frame time.
    return ffmpeg().av_rescale_q_rnd(lastFrameIndex_ + 1, AVRational{1, framesPerSecond_},
                                     AVRational{1, AacEncoder::kRate}, AV_ROUND_NEAR_INF);
}

void RecordingSession::finish() {
    if (finished_) {
        return;
    }
    stopThread();
    const auto failedWriting = [](const RecorderError& error) {
        return error.code() == recorder_error::kPathNotWritable;
    };
    // A file that cannot be written (a full disk) holds nothing that can be trusted.
    if (failure_ && failedWriting(*failure_)) {
        writer_.close();
        file_.discard();
        throw *failure_;
    }
    if (!failure_) {
        try {
            if (sound_) {
                sound_->finish(writer_, soundEndFrame());
            }
            writer_.finish();
        } catch (const RecorderError& error) {
            if (failedWriting(error)) {
                writer_.close();
                file_.discard();
                throw;
            }
            failure_ = error;
        } catch (const std::bad_alloc&) {
            failure_ = RecorderError(recorder_error::kRecordingFailed, "out of memory");
        }
    }
    // Otherwise the fragments written so far are the recording.
    writer_.close();
    file_.commit();
}

}  // namespace tandrel
