/*
 * Converts captured pictures to YUV 4:2:0 frames of one fixed, even size. A picture of the
 * expected size goes through a scaler that changes only its format; one of another size, such as a
 * resized window, is fitted into the frame with black borders. Both paths write into the same
 * reused frame, so the result belongs to the converter and holds until the next conversion. The id
 * of the last converted picture lets a repeated one skip the work.
 */
#include "frame_converter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "libload/ffmpeg_api.h"

#include "recorder_error.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

// 4:2:0 stores one chroma sample for each 2x2 block, so both sides are rounded down to even
// numbers: 1367x769 becomes 1366x768. A side of 1 becomes 0 and is refused.
FrameConverter::FrameConverter(int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      sourceFormat_(sourceFormat),
      width_(sourceWidth & ~1),
      height_(sourceHeight & ~1) {
    if (width_ < 2 || height_ < 2) {
        throw RecorderError(
            recorder_error::kRecordingFailed,
            QString("a %1x%2 picture is too small to record").arg(sourceWidth).arg(sourceHeight));
    }
    // Source and target have the same even size, so nothing is resized here.
    scaler_ = makeScaler(width_, height_, width_, height_);
    if (!scaler_) {
        throw RecorderError(
            recorder_error::kRecordingFailed,
            QString("cannot convert pictures of format %1").arg(ffmpeg().av_get_pix_fmt_name(sourceFormat)));
    }

    frame_.reset(ffmpeg().av_frame_alloc());
    if (!frame_) {
        throw RecorderError(recorder_error::kRecordingFailed, "out of memory");
    }
    frame_->format = AV_PIX_FMT_YUV420P;
    frame_->width = width_;
    frame_->height = height_;
    if (ffmpeg().av_frame_get_buffer(frame_.get(), 0) < 0) {
        throw RecorderError(recorder_error::kRecordingFailed, "out of memory");
    }
}

// Returns null when the context cannot be allocated or does not accept the sizes or the format;
// the callers turn that into their own error.
av::SwsContextPtr FrameConverter::makeScaler(int sourceWidth, int sourceHeight, int width,
                                             int height) const {
    // Bicubic and automatic slice threads, as the ffmpeg command line's scaler. The chroma is
    // taken from every column and then filtered: the default averages pairs of columns in plain
    // C, which costs a third more than this vectorised path for 32-bit RGB.
    av::SwsContextPtr scaler(ffmpeg().sws_alloc_context());
    if (!scaler) {
        return nullptr;
    }
    SwsContext* context = scaler.get();
    // The options describe the conversion to sws_init_context, so they must all be set before it
    // runs.
    ffmpeg().av_opt_set_int(context, "srcw", sourceWidth, 0);
    ffmpeg().av_opt_set_int(context, "srch", sourceHeight, 0);
    ffmpeg().av_opt_set_int(context, "src_format", sourceFormat_, 0);
    ffmpeg().av_opt_set_int(context, "dstw", width, 0);
    ffmpeg().av_opt_set_int(context, "dsth", height, 0);
    ffmpeg().av_opt_set_int(context, "dst_format", AV_PIX_FMT_YUV420P, 0);
    ffmpeg().av_opt_set_int(context, "sws_flags", SWS_BICUBIC | SWS_FULL_CHR_H_INP, 0);
    ffmpeg().av_opt_set_int(context, "threads", 0, 0);
    if (ffmpeg().sws_init_context(context, nullptr, nullptr) < 0) {
        return nullptr;
    }
    return scaler;
}

AVFrame* FrameConverter::convert(const AVPacket& packet, int64_t pictureId) {
    return convert(packet, pictureId, sourceWidth_, sourceHeight_);
}

// Returns the converter's own frame, or null when the picture has no size, its packet is too short
// or not reference-counted, or a step fails. Callers must not free the frame.
AVFrame* FrameConverter::convert(const AVPacket& packet, int64_t pictureId, int pictureWidth,
                                 int pictureHeight) {
    // The same picture again: the frame still holds its conversion. A negative id never matches,
    // so such pictures are converted each time.
    if (pictureId >= 0 && pictureId == convertedId_) {
        return frame_.get();
    }
    // Forgotten before the frame is touched, so a failure halfway cannot leave an id that vouches
    // for a half-written frame.
    convertedId_ = -1;
    if (pictureWidth < 1 || pictureHeight < 1) {
        return nullptr;
    }
    // Rows are expected without padding: a 1366x768 picture of 4 bytes a pixel needs 4196352
    // bytes, and a shorter packet would be read past its end.
    const int size = ffmpeg().av_image_get_buffer_size(sourceFormat_, pictureWidth, pictureHeight, 1);
    if (size < 0 || packet.size < size || !packet.buf) {
        return nullptr;
    }
    // The picture is handed over by reference (the threaded scaler only takes frames).
    av::FramePtr source(ffmpeg().av_frame_alloc());
    if (!source) {
        return nullptr;
    }
    source->format = sourceFormat_;
    // The reference keeps the pixels alive without a copy and is dropped together with `source`.
    source->buf[0] = ffmpeg().av_buffer_ref(packet.buf);
    if (!source->buf[0]) {
        return nullptr;
    }
    // Row lengths come from the full width, odd column included. They must not be taken from the
    // even width, or each row would start a pixel too early after the one before.
    ffmpeg().av_image_fill_arrays(source->data, source->linesize, packet.data, sourceFormat_,
                                  pictureWidth, pictureHeight, 1);
    // The encoder may still hold the previous picture.
    if (ffmpeg().av_frame_make_writable(frame_.get()) < 0) {
        return nullptr;
    }
    if (pictureWidth == sourceWidth_ && pictureHeight == sourceHeight_) {
        // Its size is the even one, so the odd last column and row are left out.
        source->width = width_;
        source->height = height_;
        if (ffmpeg().sws_scale_frame(scaler_.get(), frame_.get(), source.get()) < 0) {
            return nullptr;
        }
    } else {
        source->width = pictureWidth;
        source->height = pictureHeight;
        if (!scaleInto(source.get(), pictureWidth, pictureHeight)) {
            return nullptr;
        }
    }
    convertedId_ = pictureId;
    return frame_.get();
}

// Fits the picture into the frame with its proportions kept. For 800x600 in a 1280x720 frame the
// scale is min(1.6, 1.2) = 1.2, giving 960x720 with its corner at 160,0.
bool FrameConverter::scaleInto(AVFrame* source, int pictureWidth,
                               int pictureHeight) {
    // The scaler is kept while the picture size stays the same. The size is stored only after the
    // scaler was made, and a failure leaves it null, so the next picture tries again.
    if (!fitScaler_ || fitSourceWidth_ != pictureWidth || fitSourceHeight_ != pictureHeight) {
        fitScaler_.reset();
        // Even sides and an even corner, so the chroma planes line up with the picture.
        const double scale =
            std::min(double(width_) / pictureWidth, double(height_) / pictureHeight);
        // The lower bound matters for very thin pictures: 1000x1 in 1280x720 gets a height of 1,
        // which rounds to 0 and is raised to 2.
        fitWidth_ = std::clamp(int(std::lround(pictureWidth * scale)) & ~1, 2, width_);
        fitHeight_ = std::clamp(int(std::lround(pictureHeight * scale)) & ~1, 2, height_);
        fitX_ = ((width_ - fitWidth_) / 2) & ~1;
        fitY_ = ((height_ - fitHeight_) / 2) & ~1;
        fitScaler_ = makeScaler(pictureWidth, pictureHeight, fitWidth_, fitHeight_);
        if (!fitScaler_) {
            return false;
        }
        fitSourceWidth_ = pictureWidth;
        fitSourceHeight_ = pictureHeight;
    }
    // The frame is reused, so without this the borders would still show parts of an earlier
    // picture.
    fillBlack();
    // The picture's part of the frame, sharing its buffers.
    av::FramePtr target(ffmpeg().av_frame_alloc());
    if (!target) {
        return false;
    }
    target->format = AV_PIX_FMT_YUV420P;
    target->width = fitWidth_;
    target->height = fitHeight_;
    for (int i = 0; i < AV_NUM_DATA_POINTERS && frame_->buf[i]; ++i) {
        target->buf[i] = ffmpeg().av_buffer_ref(frame_->buf[i]);
        if (!target->buf[i]) {
            return false;
        }
    }
    for (int plane = 0; plane < 3; ++plane) {
        // The chroma planes have half the size, so the corner is halved for them: 160 across in
        // the luma plane is 80 in each chroma plane.
        const int shift = plane == 0 ? 0 : 1;
        target->linesize[plane] = frame_->linesize[plane];
        target->data[plane] = frame_->data[plane] + (fitY_ >> shift) * frame_->linesize[plane] +
                              (fitX_ >> shift);
    }
    return ffmpeg().sws_scale_frame(fitScaler_.get(), target.get(), source) >= 0;
}

void FrameConverter::fillBlack() {
    // Black in studio range, as the scaler writes it.
    for (int plane = 0; plane < 3; ++plane) {
        const int rows = plane == 0 ? height_ : height_ / 2;
        const int columns = plane == 0 ? width_ : width_ / 2;
        // 16 is the darkest luma in this range, and 128 is chroma without colour; zeros in the
        // chroma planes would give a green tint.
        const uint8_t value = plane == 0 ? 16 : 128;
        for (int row = 0; row < rows; ++row) {
            // Row by row, because a plane's rows may be longer in memory than the picture is wide.
            std::memset(frame_->data[plane] + row * frame_->linesize[plane], value, size_t(columns));
        }
    }
}

}  // namespace tandrel
