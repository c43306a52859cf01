/*
 * Encodes yuv420p frames with libx264 and puts the packets into a fragmented MP4 file. The
 * constructor opens the encoder first, because the file's stream is described from the opened
 * encoder, then the file and its header. write() sends one frame and drain() hands on the packets
 * that are ready; finish() flushes what the encoder still holds and adds the trailer. These steps
 * share encoder_, muxer_ and stream_, which close() drops, so no frame or packet may follow it.
 */
#include "h264_mp4_writer.h"

#include <QFile>

#include "recorder_error.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

namespace {

[[noreturn]] void fail(const QString& code, const QString& what, int error) {
    throw RecorderError(code, QString("%1: %2").arg(what, ffmpegErrorText(error)));
}

}  // namespace

H264Mp4Writer::H264Mp4Writer(const QString& path, int width, int height, int framesPerSecond,
                             Mp4ExtraStream* extra)
    : packet_(ffmpeg().av_packet_alloc()) {
    if (!packet_) {
        throw RecorderError(recorder_error::kRecordingFailed, "out of memory");
    }
    // No destructor runs for an object whose constructor throws, and muxer_ is a plain pointer:
    // without close() here it would leak.
    try {
        openEncoder(width, height, framesPerSecond);
        openFile(path, framesPerSecond, extra);
    } catch (...) {
        close();
        throw;
    }
}

H264Mp4Writer::~H264Mp4Writer() {
    close();
}

void H264Mp4Writer::openEncoder(int width, int height, int framesPerSecond) {
    const AVCodec* codec = ffmpeg().avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        throw RecorderError(recorder_error::kRecordingFailed, "the H.264 encoder is missing");
    }
    encoder_.reset(ffmpeg().avcodec_alloc_context3(codec));
    if (!encoder_) {
        throw RecorderError(recorder_error::kRecordingFailed, "out of memory");
    }
    encoder_->width = width;
    encoder_->height = height;
    encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame: at 30 frames per second a pts of 30 is one second.
    encoder_->time_base = AVRational{1, framesPerSecond};
    encoder_->framerate = AVRational{framesPerSecond, 1};
    // A fragment begins at a keyframe.
    encoder_->gop_size = framesPerSecond;
    // MP4 keeps the parameter sets in the sample description.
    encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    AVDictionary* options = nullptr;
    ffmpeg().av_dict_set(&options, "preset", kPreset, 0);
    const int result = ffmpeg().avcodec_open2(encoder_.get(), codec, &options);
    // Options the encoder did not take stay in the dictionary, so it is freed before the check,
    // for both outcomes.
    ffmpeg().av_dict_free(&options);
    if (result < 0) {
        fail(recorder_error::kRecordingFailed, "cannot open the H.264 encoder", result);
    }
}

void H264Mp4Writer::openFile(const QString& path, int framesPerSecond, Mp4ExtraStream* extra) {
    // "file:" keeps a path with a colon from being read as another protocol.
    const QByteArray url = "file:" + QFile::encodeName(path);
    int result = ffmpeg().avformat_alloc_output_context2(&muxer_, nullptr, "mp4", url.constData());
    if (result < 0) {
        fail(recorder_error::kRecordingFailed, "cannot create the MP4 muxer", result);
    }
    stream_ = ffmpeg().avformat_new_stream(muxer_, nullptr);
    if (!stream_) {
        throw RecorderError(recorder_error::kRecordingFailed, "out of memory");
    }
    // Needs the opened encoder: with the global header flag set, its parameter sets exist from
    // then on and are copied to the stream here.
    ffmpeg().avcodec_parameters_from_context(stream_->codecpar, encoder_.get());
    // A wish only: avformat_write_header() may settle on a finer time base, which is why drain()
    // converts the time stamps.
    stream_->time_base = encoder_->time_base;
    stream_->avg_frame_rate = AVRational{framesPerSecond, 1};
    // The header lists the streams, so this one has to be there before it is written.
    if (extra) {
        extra->addStreamTo(muxer_);
    }

    result = ffmpeg().avio_open(&muxer_->pb, url.constData(), AVIO_FLAG_WRITE);
    if (result < 0) {
        fail(recorder_error::kPathNotWritable, QString("cannot write %1").arg(path), result);
    }
    AVDictionary* options = nullptr;
    // The index goes into each fragment, the fragment to the disk at once (not only into the
    // output buffer), and a fragment closes at the next keyframe or after a second at most.
    ffmpeg().av_dict_set(&options, "movflags", "+frag_keyframe+empty_moov+default_base_moof", 0);
    ffmpeg().av_dict_set_int(&options, "frag_duration", 1000000, 0);
    ffmpeg().av_dict_set_int(&options, "flush_packets", 1, 0);
    result = ffmpeg().avformat_write_header(muxer_, &options);
    ffmpeg().av_dict_free(&options);
    if (result < 0) {
        fail(recorder_error::kPathNotWritable, QString("cannot write %1").arg(path), result);
    }
}

// The encoder may hold frames back, so framesWritten_ counts the frames it took, not the packets
// in the file. Draining after each frame makes room in the encoder, which could otherwise refuse
// the next one with EAGAIN.
void H264Mp4Writer::write(AVFrame* frame) {
    const int result = ffmpeg().avcodec_send_frame(encoder_.get(), frame);
    if (result < 0) {
        fail(recorder_error::kRecordingFailed, "cannot encode a frame", result);
    }
    ++framesWritten_;
    drain();
}

void H264Mp4Writer::drain() {
    for (;;) {
        int result = ffmpeg().avcodec_receive_packet(encoder_.get(), packet_.get());
        // EAGAIN: the encoder wants another frame first. AVERROR_EOF: finish() has flushed it and
        // the last packet is out.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
            return;
        }
        if (result < 0) {
            fail(recorder_error::kRecordingFailed, "cannot encode a frame", result);
        }
        // If the muxer settled on 1/15360, pts 30 at 30 frames per second becomes 15360, still one
        // second.
        ffmpeg().av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        writePacket(packet_.get());
    }
}

// The muxer takes over the packet's data and leaves the packet blank, also on failure, so drain()
// can fill packet_ again without an unref. It may hold packets back to interleave the streams by
// time.
void H264Mp4Writer::writePacket(AVPacket* packet) {
    const int result = ffmpeg().av_interleaved_write_frame(muxer_, packet);
    if (result < 0) {
        fail(recorder_error::kPathNotWritable, "cannot write the recording", result);
    }
}

void H264Mp4Writer::finish() {
    // A null frame announces the end; drain() then runs until AVERROR_EOF.
    int result = ffmpeg().avcodec_send_frame(encoder_.get(), nullptr);
    if (result < 0) {
        fail(recorder_error::kRecordingFailed, "cannot finish encoding", result);
    }
    drain();
    result = ffmpeg().av_write_trailer(muxer_);
    if (result < 0) {
        fail(recorder_error::kPathNotWritable, "cannot complete the recording", result);
    }
    // Buffered data may reach the disk, and fail, only now, so the result is checked here; close()
    // ignores it.
    result = ffmpeg().avio_closep(&muxer_->pb);
    if (result < 0) {
        fail(recorder_error::kPathNotWritable, "cannot complete the recording", result);
    }
    close();
}

void H264Mp4Writer::close() {
    if (muxer_) {
        // Does nothing when pb is null: after finish() closed the file, or when it never opened.
        // It must come before the context holding pb is freed.
        ffmpeg().avio_closep(&muxer_->pb);
        ffmpeg().avformat_free_context(muxer_);
        muxer_ = nullptr;
        stream_ = nullptr;
    }
    encoder_.reset();
}

}  // namespace tandrel
