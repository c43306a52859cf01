/*
 * Turns a part of a video into an animated GIF. One thread decodes, picks a picture for each
 * evenly spaced output slot, scales it to RGBA and queues it; a second thread codes the queued
 * pictures and writes the frames. A frame is written only when the next changed one, or the end,
 * settles its delay, so the coding thread must finish before the writer does. Errors on the coding
 * thread come back to the decoding side as exceptions. The output grows under a temporary path and
 * is committed only after the whole job succeeds.
 */
#include "platform/media/gif_exporter.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "libload/imagequant_api.h"
#include "platform/media/gif_frame_coder.h"
#include "platform/media/gif_writer.h"
#include "platform/media/media_input.h"
#include "platform/media/staged_file.h"

namespace tandrel {

namespace {

constexpr int64_t kMicroseconds = 1000000;
// Pictures waiting for the coding thread; the decoder stops reading beyond them.
constexpr size_t kWaiting = 3;

// Codes pictures into frames and writes them on a thread of its own, so that palettes and
// dithering run while the decoder reads the next pictures. A frame waits for the next changed
// one to know its delay; identical pictures only lengthen it.
class CodingThread {
  public:
    using Picture = std::shared_ptr<const std::vector<uint8_t>>;

    CodingThread(GifFrameCoder& coder, GifWriter& writer)
        : coder_(coder), writer_(writer), thread_([this] { run(); }) {}

    // Also the way out after an error or a cancel: pictures still waiting are dropped, and only
    // the one being coded is completed. After finish() the thread is already joined, and nothing
    // is left to do here.
    ~CodingThread() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
            abandoned_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // `start` in hundredths of a second. Rethrows what stopped the thread.
    void push(Picture picture, int start) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Holds the decoder back while three pictures wait, which bounds the memory they take. A
        // failure must wake it too, because the coding thread is then gone and would never make
        // room.
        changed_.wait(lock, [this] { return waiting_.size() < kWaiting || failure_; });
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        waiting_.push_back({std::move(picture), start});
        changed_.notify_all();
    }

    // Codes what waits and writes the last frame, shown until `end`. False when no frame was
    // made at all.
    bool finish(int end) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        // With closing_ set but not abandoned_, the thread codes everything still queued before it
        // returns. Once joined, failure_ and pending_ can be read without the lock. A thread can
        // be joined only once, so call this once.
        thread_.join();
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        if (!pending_) {
            return false;
        }
        flush(end);
        return true;
    }

  private:
    struct Item {
        Picture picture;
        int start;
    };

    void run() {
        // Palettes and dithering on this thread alone: the decoder's threads take the others.
        imagequant().omp_set_num_threads(1);
        for (;;) {
            Item item;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return !waiting_.empty() || closing_; });
                // An empty queue at this point means closing_ is set and all pictures are coded.
                if (abandoned_ || waiting_.empty()) {
                    return;
                }
                item = std::move(waiting_.front());
                waiting_.pop_front();
            }
            // Tells a waiting push() that a place is free. Both directions share one condition
            // variable, so each side rechecks its own condition on waking.
            changed_.notify_all();
            try {
                GifWriter::Frame next;
                // When no new frame comes back, pending_ and its start stay as they are, so its
                // delay grows. With starts 0, 10 and 20 and a second picture equal to the first,
                // the first frame is written at 20 with a delay of 20.
                if (coder_.encode(item.picture->data(), next)) {
                    flush(item.start);
                    pending_ = std::move(next);
                    pendingStart_ = item.start;
                }
            } catch (...) {
                // An exception leaving a thread's function would end the program, so it is kept
                // for push() or finish() to rethrow on the other thread.
                const std::lock_guard<std::mutex> lock(mutex_);
                failure_ = std::current_exception();
                changed_.notify_all();
                return;
            }
        }
    }

    // Writes the pending frame, if there is one, with the time up to `until` as its delay, at
    // least one hundredth. It runs on the coding thread until finish() has joined that, then on
    // the caller's, so the two never use the writer together.
    void flush(int until) {
        if (pending_) {
            pending_->delay = std::max(1, until - pendingStart_);
            writer_.add(*pending_);
        }
    }

    GifFrameCoder& coder_;
    GifWriter& writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> waiting_;
    // No more pictures will come; those waiting are still coded unless abandoned_ is set as well.
    bool closing_ = false;
    bool abandoned_ = false;
    std::exception_ptr failure_;
    std::optional<GifWriter::Frame> pending_;
    int pendingStart_ = 0;
    // Declared last because the thread starts in the constructor and uses the members above, which
    // must be ready by then.
    std::thread thread_;
};

// One export: the decoder, the scaler, and the frame waiting for its delay to be known.
class GifJob {
  public:
    // Checks the source and the options before the writer and the thread are made, so a bad
    // request throws before any coding starts.
    GifJob(const QString& source, const QString& tempPath, const GifExporter::Options& options,
           const MediaJobControl& control)
        : control_(control), options_(options), input_(MediaInput::open(source)) {
        const int video = ffmpeg().av_find_best_stream(input_.get(), AVMEDIA_TYPE_VIDEO, -1, -1,
                                                       nullptr, 0);
        if (video < 0) {
            throw MediaJobError(QStringLiteral("This file has no picture to make a GIF of."));
        }
        video_ = input_->streams[video];
        decoder_ = MediaInput::openDecoder(*video_);
        const int sourceWidth = decoder_->width;
        const int sourceHeight = decoder_->height;
        if (sourceWidth <= 0 || sourceHeight <= 0) {
            throw MediaJobError(QStringLiteral("The video has no picture size."));
        }
        if (options.framesPerSecond <= 0 || options.framesPerSecond > 50) {
            throw MediaJobError(QStringLiteral("A GIF plays 1 to 50 frames a second."));
        }
        width_ = options.width > 0 ? options.width : sourceWidth;
        // Keeps the picture's proportions: 1920 x 1080 at a width of 640 gives a height of 360.
        // Very flat pictures still get one row.
        height_ = std::max(1, int(std::lround(double(sourceHeight) * width_ / sourceWidth)));
        end_ = options.to > 0 ? options.to : INT64_MAX;
        // An end beyond the file's length is cut back to it. An unknown length isn't positive and
        // leaves the requested end alone.
        if (input_->duration > 0) {
            end_ = std::min(end_, input_->duration * kMicroseconds / AV_TIME_BASE);
        }
        if (options.from < 0 || options.from >= end_) {
            throw MediaJobError(QStringLiteral("The GIF's start must come before its end."));
        }
        // Rounded down, but at least one: 2.55 seconds at 10 a second make 25 slots, and the last
        // frame covers the remaining 0.05 seconds.
        slots_ = std::max<int64_t>(
            1, (end_ - options.from) * options.framesPerSecond / kMicroseconds);
        coder_.emplace(width_, height_);
        writer_.emplace(tempPath, width_, height_);
        coding_.emplace(*coder_, *writer_);
    }

    void run() {
        // Decoding can only begin at a key frame, so this lands at or before the start. Pictures
        // decoded ahead of the start replace one another without filling a slot, which leaves the
        // one on screen at the start for slot 0.
        MediaInput::check(ffmpeg().av_seek_frame(input_.get(), video_->index,
                                                 MediaInput::toStream(options_.from, *video_),
                                                 AVSEEK_FLAG_BACKWARD),
                          QStringLiteral("The recording can't be read"));
        media::PacketPtr packet(ffmpeg().av_packet_alloc());
        media::FramePtr frame(ffmpeg().av_frame_alloc());
        current_.reset(ffmpeg().av_frame_alloc());
        if (!packet || !frame || !current_) {
            throw MediaJobError(QStringLiteral("Out of memory."));
        }
        bool ended = false;
        while (!ended && nextSlot_ < slots_) {
            const int read = ffmpeg().av_read_frame(input_.get(), packet.get());
            if (read == AVERROR_EOF) {
                ended = true;
            } else {
                MediaInput::check(read, QStringLiteral("The recording can't be read"));
            }
            if (!ended && packet->stream_index != video_->index) {
                ffmpeg().av_packet_unref(packet.get());
                continue;
            }
            // At the file's end a null packet makes the decoder give out the pictures it still
            // holds. The loop below empties the decoder after each packet, so it has room for the
            // next one.
            const int sent = ffmpeg().avcodec_send_packet(decoder_.get(), ended ? nullptr
                                                                                : packet.get());
            ffmpeg().av_packet_unref(packet.get());
            // Damaged data is skipped, here and when receiving, so one bad packet doesn't end the
            // export.
            if (sent < 0 && sent != AVERROR_INVALIDDATA) {
                MediaInput::check(sent, QStringLiteral("The recording can't be decoded"));
            }
            for (;;) {
                const int got = ffmpeg().avcodec_receive_frame(decoder_.get(), frame.get());
                // EAGAIN means the decoder wants another packet; EOF means it has been fully
                // drained.
                if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) {
                    break;
                }
                if (got == AVERROR_INVALIDDATA) {
                    continue;
                }
                MediaInput::check(got, QStringLiteral("The recording can't be decoded"));
                const int64_t pts = frame->best_effort_timestamp;
                // A picture without a time can't be matched to a slot, so it is dropped.
                if (pts != AV_NOPTS_VALUE) {
                    decoded(frame.get(), MediaInput::toMicroseconds(pts, *video_));
                }
                ffmpeg().av_frame_unref(frame.get());
            }
        }
        // The last picture stays until the end, or for one picture's time after the video's
        // last one.
        int64_t last = end_;
        // A picture fills its slots only when a later one arrives, so the last one in the file is
        // still waiting here. If the slots ran out first, the end stays as requested.
        if (ended && hasCurrent_) {
            last = std::min(end_, currentTime_ + MediaInput::toMicroseconds(
                                                     MediaInput::frameDuration(*video_), *video_));
            emitUntil(last);
        }
        if (!coding_->finish(centiseconds(last - options_.from))) {
            throw MediaJobError(QStringLiteral("The video has no picture in that part."));
        }
        // Must follow the coding thread's finish(), which adds the last frame.
        writer_->finish();
        control_.report(1.0);
    }

  private:
    // Rounded to the nearest microsecond and worked out from the slot's number, so errors don't
    // add up: at 15 a second, slot 1 is 66667 after the start.
    int64_t slotTime(int64_t slot) const {
        return options_.from + (slot * kMicroseconds + options_.framesPerSecond / 2) /
                                   options_.framesPerSecond;
    }

    // Rounded down: a frame never starts after the time of the picture it shows.
    static int centiseconds(int64_t microseconds) { return int(microseconds / 10000); }

    // A picture shown from `time` on: the one before it fills the slots up to then.
    void decoded(AVFrame* frame, int64_t time) {
        // Must run before current_ is replaced, since these slots belong to the older picture.
        if (hasCurrent_) {
            emitUntil(time);
        }
        ffmpeg().av_frame_unref(current_.get());
        // Hands over the picture's buffers without copying pixels. The target must be blank, hence
        // the unref before it.
        ffmpeg().av_frame_move_ref(current_.get(), frame);
        hasCurrent_ = true;
        currentTime_ = time;
        scaled_ = false;
    }

    void emitUntil(int64_t time) {
        // A picture stamped a microsecond after a slot is that slot's: both times are rounded.
        while (nextSlot_ < slots_ && slotTime(nextSlot_) + 1 < time) {
            // Checked once per slot; the exception unwinds through the coding thread's destructor,
            // which stops that thread.
            if (control_.cancelled.load()) {
                throw MediaJobCancelled();
            }
            // Scaling waits until a slot needs the picture. Going from 30 to 10 a second, two
            // pictures in three are never scaled, and one that fills several slots is scaled once
            // and its buffer shared.
            if (!scaled_) {
                scale();
            }
            coding_->push(rgba_, centiseconds(slotTime(nextSlot_) - options_.from));
            ++nextSlot_;
            // Held below 1 because coding and writing may still be going on; run() reports 1 at
            // the very end.
            control_.report(std::min(0.99, double(nextSlot_) / double(slots_)));
        }
    }

    void scale() {
        const AVFrame& frame = *current_;
        // Pictures may change size or format partway through a stream. The scaler is then rebuilt,
        // while the output size stays the same.
        if (!scaler_ || scalerFormat_ != frame.format || scalerWidth_ != frame.width ||
            scalerHeight_ != frame.height) {
            // Scaled and turned into RGBA in one pass, as the picture a player shows.
            scaler_.reset(ffmpeg().sws_getContext(
                frame.width, frame.height, AVPixelFormat(frame.format), width_, height_,
                AV_PIX_FMT_RGBA, SWS_BICUBIC, nullptr, nullptr, nullptr));
            if (!scaler_) {
                throw MediaJobError(QStringLiteral("The video's pictures can't be scaled."));
            }
            scalerFormat_ = frame.format;
            scalerWidth_ = frame.width;
            scalerHeight_ = frame.height;
        }
        // A buffer of its own: the coding thread may still read the one before.
        auto picture = std::make_shared<std::vector<uint8_t>>(size_t(width_) * height_ * 4);
        uint8_t* planes[4] = {picture->data(), nullptr, nullptr, nullptr};
        // RGBA is a single plane of 4 bytes a pixel, so a row 640 wide takes 2560 bytes.
        int strides[4] = {width_ * 4, 0, 0, 0};
        ffmpeg().sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, planes,
                           strides);
        rgba_ = std::move(picture);
        scaled_ = true;
    }

    const MediaJobControl& control_;
    GifExporter::Options options_;
    media::InputPtr input_;
    AVStream* video_ = nullptr;
    media::CodecPtr decoder_;
    media::SwsPtr scaler_;
    int scalerFormat_ = -1;
    int scalerWidth_ = 0;
    int scalerHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    int64_t end_ = 0;
    int64_t slots_ = 0;
    int64_t nextSlot_ = 0;
    // The newest decoded picture, kept until the next one shows how long it stays on screen.
    media::FramePtr current_;
    bool hasCurrent_ = false;
    int64_t currentTime_ = 0;
    bool scaled_ = false;
    CodingThread::Picture rgba_;
    std::optional<GifFrameCoder> coder_;
    std::optional<GifWriter> writer_;
    // After the coder and the writer, so that it stops before they go.
    std::optional<CodingThread> coding_;
};

}  // namespace

// The video's own width comes first, then the smaller presets, so nothing is enlarged: 1280 gives
// 1280, 960 and 640, and 500 gives only 500.
QList<int> GifExporter::widthsFor(int videoWidth) {
    QList<int> widths{videoWidth};
    for (int width : {1280, 960, 640}) {
        if (width < videoWidth) {
            widths << width;
        }
    }
    return widths;
}

QList<int> GifExporter::ratesOffered() {
    return {10, 15, 20, 30};
}

void GifExporter::exportTo(const QString& source, const QString& target, const Options& options,
                           const MediaJobControl& control) {
    StagedFile file(target);
    {
        // The inner scope destroys the job, and with it the thread and the writer, before the file
        // is committed. If anything throws, the commit is skipped.
        GifJob job(source, file.tempPath(), options, control);
        job.run();
    }
    file.commit();
}

MediaJobOutcome GifExporter::exportBeside(const QString& source, const Options& options,
                                          const MediaJobControl& control) {
    return runMediaJob([&] {
        // Chosen inside the function given to runMediaJob, so an error in finding a name takes the
        // same route as one from the export.
        const QString target = StagedFile::freeSibling(source, QString(), QStringLiteral("gif"));
        exportTo(source, target, options, control);
        return target;
    });
}

}  // namespace tandrel
