#include "frame_converter.h"

#include "libload/ffmpeg_api.h"

#include "recorder_error.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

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
    // Bicubic and automatic slice threads, as the ffmpeg command line's scaler. The chroma is
    // taken from every column and then filtered: the default averages pairs of columns in plain
    // C, which costs a third more than this vectorised path for 32-bit RGB.
    scaler_.reset(ffmpeg().sws_alloc_context());
    if (!scaler_) {
        throw RecorderError(recorder_error::kRecordingFailed, "out of memory");
    }
    SwsContext* scaler = scaler_.get();
    ffmpeg().av_opt_set_int(scaler, "srcw", width_, 0);
    ffmpeg().av_opt_set_int(scaler, "srch", height_, 0);
    ffmpeg().av_opt_set_int(scaler, "src_format", sourceFormat, 0);
    ffmpeg().av_opt_set_int(scaler, "dstw", width_, 0);
    ffmpeg().av_opt_set_int(scaler, "dsth", height_, 0);
    ffmpeg().av_opt_set_int(scaler, "dst_format", AV_PIX_FMT_YUV420P, 0);
    ffmpeg().av_opt_set_int(scaler, "sws_flags", SWS_BICUBIC | SWS_FULL_CHR_H_INP, 0);
    ffmpeg().av_opt_set_int(scaler, "threads", 0, 0);
    if (ffmpeg().sws_init_context(scaler, nullptr, nullptr) < 0) {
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

AVFrame* FrameConverter::convert(const AVPacket& packet, int64_t pictureId) {
    if (pictureId >= 0 && pictureId == convertedId_) {
        return frame_.get();
    }
    convertedId_ = -1;
    const int size = ffmpeg().av_image_get_buffer_size(sourceFormat_, sourceWidth_, sourceHeight_, 1);
    if (size < 0 || packet.size < size || !packet.buf) {
        return nullptr;
    }
    // The picture is handed over by reference (the threaded scaler only takes frames); its
    // size is the even one, so the odd last column and row are left out.
    av::FramePtr source(ffmpeg().av_frame_alloc());
    if (!source) {
        return nullptr;
    }
    source->format = sourceFormat_;
    source->width = width_;
    source->height = height_;
    source->buf[0] = ffmpeg().av_buffer_ref(packet.buf);
    if (!source->buf[0]) {
        return nullptr;
    }
    ffmpeg().av_image_fill_arrays(source->data, source->linesize, packet.data, sourceFormat_, sourceWidth_,
                         sourceHeight_, 1);
    // The encoder may still hold the previous picture.
    if (ffmpeg().av_frame_make_writable(frame_.get()) < 0 ||
        ffmpeg().sws_scale_frame(scaler_.get(), frame_.get(), source.get()) < 0) {
        return nullptr;
    }
    convertedId_ = pictureId;
    return frame_.get();
}

}  // namespace tandrel
