/*
 * Turns interleaved stereo samples into AAC packets and passes them to the recording's MP4 writer.
 * The constructor opens the encoder; addStreamTo must run before the first packet comes out,
 * because drain reads the stream's index and time base. write queues samples and encodes whole
 * frames, and finish sends the remainder and flushes. Timestamps are the count of sample frames
 * already sent, so they start at zero and leave no gaps.
 */
#include "aac_encoder.h"

#include "recorder_error.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

namespace {

[[noreturn]] void fail(const QString& what, int error) {
    throw RecorderError(recorder_error::kRecordingFailed,
                        QString("%1: %2").arg(what, ffmpegErrorText(error)));
}

}  // namespace

AacEncoder::AacEncoder()
    : frame_(ffmpeg().av_frame_alloc()), packet_(ffmpeg().av_packet_alloc()) {
    const AVCodec* codec = ffmpeg().avcodec_find_encoder_by_name("aac");
    if (!codec) {
        throw RecorderError(recorder_error::kRecordingFailed, "the AAC encoder is missing");
    }
    encoder_.reset(ffmpeg().avcodec_alloc_context3(codec));
    if (!encoder_ || !frame_ || !packet_) {
        throw RecorderError(recorder_error::kRecordingFailed, "out of memory");
    }
    // Planar floats: each channel has its own plane, which is why encodePending splits the
    // interleaved samples.
    encoder_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder_->sample_rate = kRate;
    encoder_->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    encoder_->bit_rate = kBitRate;
    encoder_->time_base = AVRational{1, kRate};
    // MP4 keeps the codec configuration in the file's header rather than in the packets; the flag
    // must be set before the encoder opens.
    encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = ffmpeg().avcodec_open2(encoder_.get(), codec, nullptr);
    if (result < 0) {
        fail("cannot open the AAC encoder", result);
    }
    frame_->format = AV_SAMPLE_FMT_FLTP;
    frame_->sample_rate = kRate;
    frame_->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    // The encoder knows its frame size only once it is open, and av_frame_get_buffer sizes the
    // planes from this count.
    frame_->nb_samples = encoder_->frame_size;
    result = ffmpeg().av_frame_get_buffer(frame_.get(), 0);
    if (result < 0) {
        fail("cannot open the AAC encoder", result);
    }
}

void AacEncoder::addStreamTo(AVFormatContext* muxer) {
    stream_ = ffmpeg().avformat_new_stream(muxer, nullptr);
    if (!stream_) {
        throw RecorderError(recorder_error::kRecordingFailed, "out of memory");
    }
    ffmpeg().avcodec_parameters_from_context(stream_->codecpar, encoder_.get());
    stream_->time_base = encoder_->time_base;
}

// `frames` counts left-right pairs, so twice as many floats are queued. With a frame size of 1024,
// three writes of 480 make 1440 pairs: the third write encodes 1024 and leaves 416 waiting.
void AacEncoder::write(const float* samples, int64_t frames, H264Mp4Writer& writer) {
    pending_.insert(pending_.end(), samples, samples + frames * 2);
    const int frameSize = encoder_->frame_size;
    while (int64_t(pending_.size()) >= int64_t(frameSize) * 2) {
        encodePending(frameSize, writer);
    }
}

void AacEncoder::encodePending(int frames, H264Mp4Writer& writer) {
    // The encoder may still hold a reference to the samples sent last; this gives the frame a
    // buffer of its own before they are overwritten.
    int result = ffmpeg().av_frame_make_writable(frame_.get());
    if (result < 0) {
        fail("cannot encode sound", result);
    }
    frame_->nb_samples = frames;
    auto* left = reinterpret_cast<float*>(frame_->data[0]);
    auto* right = reinterpret_cast<float*>(frame_->data[1]);
    for (int i = 0; i < frames; ++i) {
        left[i] = pending_[size_t(i) * 2];
        right[i] = pending_[size_t(i) * 2 + 1];
    }
    pending_.erase(pending_.begin(), pending_.begin() + ptrdiff_t(frames) * 2);
    // In units of 1/48000 s: after one full frame of 1024 the next starts at 1024, about 21 ms in.
    frame_->pts = framesWritten_;
    result = ffmpeg().avcodec_send_frame(encoder_.get(), frame_.get());
    if (result < 0) {
        fail("cannot encode sound", result);
    }
    framesWritten_ += frames;
    drain(writer);
}

void AacEncoder::drain(H264Mp4Writer& writer) {
    for (;;) {
        const int result = ffmpeg().avcodec_receive_packet(encoder_.get(), packet_.get());
        // Neither is a failure: the encoder wants more input, or it has given its last packet
        // after the flush in finish.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
            return;
        }
        if (result < 0) {
            fail("cannot encode sound", result);
        }
        // The muxer may replace the time base asked for in addStreamTo, so the stream's present
        // one is used.
        ffmpeg().av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        writer.writePacket(packet_.get());
    }
}

void AacEncoder::finish(H264Mp4Writer& writer) {
    if (!pending_.empty()) {
        // The last frame may be short; the encoder pads it and the file keeps its length.
        encodePending(int(pending_.size() / 2), writer);
    }
    // A null frame starts the flush; the encoder takes no more samples after it, so nothing may be
    // written once finish has run.
    const int result = ffmpeg().avcodec_send_frame(encoder_.get(), nullptr);
    if (result < 0) {
        fail("cannot finish encoding sound", result);
    }
    drain(writer);
}

}  // namespace tandrel
