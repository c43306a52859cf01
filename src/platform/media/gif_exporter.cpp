#include "platform/media/gif_exporter.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/media/gif_frame_coder.h"
#include "platform/media/gif_writer.h"
#include "platform/media/media_input.h"
#include "platform/media/staged_file.h"

namespace tandrel {

namespace {

constexpr int64_t kMicroseconds = 1000000;

// One export: the decoder, the scaler, and the frame waiting for its delay to be known.
class GifJob {
  public:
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
        height_ = std::max(1, int(std::lround(double(sourceHeight) * width_ / sourceWidth)));
        end_ = options.to > 0 ? options.to : INT64_MAX;
        if (input_->duration > 0) {
            end_ = std::min(end_, input_->duration * kMicroseconds / AV_TIME_BASE);
        }
        if (options.from < 0 || options.from >= end_) {
            throw MediaJobError(QStringLiteral("The GIF's start must come before its end."));
        }
        slots_ = std::max<int64_t>(
            1, (end_ - options.from) * options.framesPerSecond / kMicroseconds);
        rgba_.resize(size_t(width_) * height_ * 4);
        coder_.emplace(width_, height_);
        writer_.emplace(tempPath, width_, height_);
    }

    void run() {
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
            const int sent = ffmpeg().avcodec_send_packet(decoder_.get(), ended ? nullptr
                                                                                : packet.get());
            ffmpeg().av_packet_unref(packet.get());
            if (sent < 0 && sent != AVERROR_INVALIDDATA) {
                MediaInput::check(sent, QStringLiteral("The recording can't be decoded"));
            }
            for (;;) {
                const int got = ffmpeg().avcodec_receive_frame(decoder_.get(), frame.get());
                if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) {
                    break;
                }
                if (got == AVERROR_INVALIDDATA) {
                    continue;
                }
                MediaInput::check(got, QStringLiteral("The recording can't be decoded"));
                const int64_t pts = frame->best_effort_timestamp;
                if (pts != AV_NOPTS_VALUE) {
                    decoded(frame.get(), MediaInput::toMicroseconds(pts, *video_));
                }
                ffmpeg().av_frame_unref(frame.get());
            }
        }
        // The last picture stays until the end, or for one picture's time after the video's
        // last one.
        int64_t last = end_;
        if (ended && hasCurrent_) {
            last = std::min(end_, currentTime_ + MediaInput::toMicroseconds(
                                                     MediaInput::frameDuration(*video_), *video_));
            emitUntil(last);
        }
        if (!pending_) {
            throw MediaJobError(QStringLiteral("The video has no picture in that part."));
        }
        flushPending(centiseconds(last - options_.from));
        writer_->finish();
        control_.report(1.0);
    }

  private:
    int64_t slotTime(int64_t slot) const {
        return options_.from + (slot * kMicroseconds + options_.framesPerSecond / 2) /
                                   options_.framesPerSecond;
    }

    // Rounded down: a frame never starts after the time of the picture it shows.
    static int centiseconds(int64_t microseconds) { return int(microseconds / 10000); }

    // A picture shown from `time` on: the one before it fills the slots up to then.
    void decoded(AVFrame* frame, int64_t time) {
        if (hasCurrent_) {
            emitUntil(time);
        }
        ffmpeg().av_frame_unref(current_.get());
        ffmpeg().av_frame_move_ref(current_.get(), frame);
        hasCurrent_ = true;
        currentTime_ = time;
        scaled_ = false;
    }

    void emitUntil(int64_t time) {
        // A picture stamped a microsecond after a slot is that slot's: both times are rounded.
        while (nextSlot_ < slots_ && slotTime(nextSlot_) + 1 < time) {
            if (control_.cancelled.load()) {
                throw MediaJobCancelled();
            }
            if (!scaled_) {
                scale();
            }
            GifWriter::Frame next;
            const int start = centiseconds(slotTime(nextSlot_) - options_.from);
            if (coder_->encode(rgba_.data(), next)) {
                flushPending(start);
                pending_ = std::move(next);
                pendingStart_ = start;
            }
            ++nextSlot_;
            control_.report(std::min(0.99, double(nextSlot_) / double(slots_)));
        }
    }

    void flushPending(int until) {
        if (pending_) {
            pending_->delay = std::max(1, until - pendingStart_);
            writer_->add(*pending_);
        }
    }

    void scale() {
        const AVFrame& frame = *current_;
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
        uint8_t* planes[4] = {rgba_.data(), nullptr, nullptr, nullptr};
        int strides[4] = {width_ * 4, 0, 0, 0};
        ffmpeg().sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, planes,
                           strides);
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
    media::FramePtr current_;
    bool hasCurrent_ = false;
    int64_t currentTime_ = 0;
    bool scaled_ = false;
    std::vector<uint8_t> rgba_;
    std::optional<GifFrameCoder> coder_;
    std::optional<GifWriter> writer_;
    std::optional<GifWriter::Frame> pending_;
    int pendingStart_ = 0;
};

}  // namespace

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
        GifJob job(source, file.tempPath(), options, control);
        job.run();
    }
    file.commit();
}

MediaJobOutcome GifExporter::exportBeside(const QString& source, const Options& options,
                                          const MediaJobControl& control) {
    return runMediaJob([&] {
        const QString target = StagedFile::freeSibling(source, QString(), QStringLiteral("gif"));
        exportTo(source, target, options, control);
        return target;
    });
}

}  // namespace tandrel
