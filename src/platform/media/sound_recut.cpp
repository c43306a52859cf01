/*
 * Decodes one sound stream, cuts it at sample positions and encodes the rest as AAC into a new
 * stream of the given output. Packets go in through feed, decoded frames are trimmed as planar
 * float, and the kept samples wait in a FIFO until there are enough for one encoder frame. Encoded
 * packets leave through the caller's Writer, which therefore runs inside feed and finish.
 * Construction has to come before the output's header is written, feeding after it, and finish
 * once at the end.
 */
#include "platform/media/sound_recut.h"

#include <algorithm>
#include <vector>

#include "platform/media/media_input.h"
#include "platform/media/media_job.h"

namespace tandrel {

namespace {

const QString kCannotEncode = QStringLiteral("The sound can't be encoded");

}  // namespace

SoundRecut::SoundRecut(const AVStream& input, AVFormatContext* output, int64_t from, int64_t to)
    : input_(input),
      decoder_(MediaInput::openDecoder(input)),
      frame_(ffmpeg().av_frame_alloc()),
      converted_(ffmpeg().av_frame_alloc()),
      packet_(ffmpeg().av_packet_alloc()) {
    if (!frame_ || !converted_ || !packet_) {
        throw MediaJobError(QStringLiteral("Out of memory."));
    }
    const int rate = decoder_->sample_rate;
    if (rate <= 0 || decoder_->ch_layout.nb_channels <= 0) {
        throw MediaJobError(QStringLiteral("The recording's sound has no sample rate."));
    }
    // Both bounds become sample numbers on the input's timeline, the end exclusive: at 48000 Hz,
    // 1000000 microseconds is sample 48000.
    firstSample_ = ffmpeg().av_rescale_q(from, AVRational{1, 1000000}, AVRational{1, rate});
    endSample_ = ffmpeg().av_rescale_q(to, AVRational{1, 1000000}, AVRational{1, rate});

    const AVCodec* codec = ffmpeg().avcodec_find_encoder_by_name("aac");
    if (codec == nullptr) {
        throw MediaJobError(QStringLiteral("The AAC encoder is missing."));
    }
    encoder_.reset(ffmpeg().avcodec_alloc_context3(codec));
    if (!encoder_) {
        throw MediaJobError(QStringLiteral("Out of memory."));
    }
    encoder_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder_->sample_rate = rate;
    MediaInput::check(ffmpeg().av_channel_layout_copy(&encoder_->ch_layout, &decoder_->ch_layout),
                      kCannotEncode);
    encoder_->bit_rate = input.codecpar->bit_rate > 0 ? input.codecpar->bit_rate : 128000;
    encoder_->time_base = AVRational{1, rate};
    // Has to be set before the encoder opens: such containers keep the codec's configuration in
    // their header, and it reaches the stream through the parameters copied below.
    if (output->oformat->flags & AVFMT_GLOBALHEADER) {
        encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    MediaInput::check(ffmpeg().avcodec_open2(encoder_.get(), codec, nullptr), kCannotEncode);

    // Rate and channel layout are the same on both sides, so only the sample format changes and a
    // frame yields as many samples as it holds.
    SwrContext* converter = nullptr;
    MediaInput::check(ffmpeg().swr_alloc_set_opts2(&converter, &encoder_->ch_layout,
                                                   AV_SAMPLE_FMT_FLTP, rate, &decoder_->ch_layout,
                                                   decoder_->sample_fmt, rate, 0, nullptr),
                      kCannotEncode);
    converter_.reset(converter);
    MediaInput::check(ffmpeg().swr_init(converter_.get()), kCannotEncode);
    fifo_.reset(ffmpeg().av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, encoder_->ch_layout.nb_channels,
                                             std::max(encoder_->frame_size, 1024) * 4));
    output_ = ffmpeg().avformat_new_stream(output, nullptr);
    if (!fifo_ || output_ == nullptr) {
        throw MediaJobError(QStringLiteral("Out of memory."));
    }
    MediaInput::check(ffmpeg().avcodec_parameters_from_context(output_->codecpar, encoder_.get()),
                      kCannotEncode);
    // Only a wish: writing the header may pick another time base, which is why drain rescales each
    // packet.
    output_->time_base = encoder_->time_base;
}

void SoundRecut::feed(const AVPacket* packet, const Writer& write) {
    if (done_) {
        return;
    }
    const int status = ffmpeg().avcodec_send_packet(decoder_.get(), packet);
    // A damaged sound packet leaves a short gap rather than ending the trim.
    if (status < 0 && status != AVERROR(EAGAIN) && status != AVERROR_INVALIDDATA) {
        MediaInput::check(status, QStringLiteral("The sound can't be decoded"));
    }
    // One packet can give no frame or several, so the decoder is emptied until it asks for more
    // input. That also leaves it ready for the next packet.
    for (;;) {
        const int result = ffmpeg().avcodec_receive_frame(decoder_.get(), frame_.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
            break;
        }
        if (result == AVERROR_INVALIDDATA) {
            continue;
        }
        MediaInput::check(result, QStringLiteral("The sound can't be decoded"));
        decoded(*frame_, write);
        ffmpeg().av_frame_unref(frame_.get());
    }
    encodeFrom(false, write);
}

void SoundRecut::decoded(const AVFrame& frame, const Writer& write) {
    const int rate = encoder_->sample_rate;
    const int64_t stamp = frame.best_effort_timestamp;
    // Without a time the frame can't be placed against the cut, so it is left out.
    if (stamp == AV_NOPTS_VALUE) {
        return;
    }
    const int64_t first = ffmpeg().av_rescale_q(stamp, input_.time_base, AVRational{1, rate});
    const int64_t end = first + frame.nb_samples;
    if (first >= endSample_) {
        done_ = true;
        return;
    }
    if (end <= firstSample_) {
        return;
    }
    converted_->nb_samples = frame.nb_samples;
    converted_->format = AV_SAMPLE_FMT_FLTP;
    converted_->sample_rate = rate;
    MediaInput::check(ffmpeg().av_channel_layout_copy(&converted_->ch_layout, &encoder_->ch_layout),
                      kCannotEncode);
    MediaInput::check(ffmpeg().av_frame_get_buffer(converted_.get(), 0), kCannotEncode);
    const int count = ffmpeg().swr_convert(converter_.get(), converted_->extended_data,
                                           frame.nb_samples,
                                           const_cast<const uint8_t**>(frame.extended_data),
                                           frame.nb_samples);
    MediaInput::check(count, kCannotEncode);
    // With firstSample_ 48000, a frame of 1024 samples starting at 47104 skips 896 and keeps 128.
    // With endSample_ 96000, one starting at 95232 skips none and keeps 768.
    const int64_t skip = std::max<int64_t>(firstSample_ - first, 0);
    const int64_t keep = std::min<int64_t>(count, endSample_ - first) - skip;
    if (keep > 0) {
        std::vector<void*> planes(converted_->ch_layout.nb_channels);
        for (size_t c = 0; c < planes.size(); ++c) {
            planes[c] = converted_->extended_data[c] + skip * sizeof(float);
        }
        if (ffmpeg().av_audio_fifo_write(fifo_.get(), planes.data(), int(keep)) < keep) {
            throw MediaJobError(QStringLiteral("Out of memory."));
        }
    }
    // encodeFrom fills the same converted_ frame, so its buffer must be released before that call.
    ffmpeg().av_frame_unref(converted_.get());
    encodeFrom(false, write);
}

// Takes full encoder frames from the FIFO and leaves a shorter remainder for the next call, unless
// `all` is set, when the last frame may be short. With 2500 samples and a size of 1024, two frames
// leave and 452 samples stay.
void SoundRecut::encodeFrom(bool all, const Writer& write) {
    const int size = encoder_->frame_size > 0 ? encoder_->frame_size : 1024;
    while (ffmpeg().av_audio_fifo_size(fifo_.get()) >= (all ? 1 : size)) {
        const int count = std::min(size, ffmpeg().av_audio_fifo_size(fifo_.get()));
        converted_->nb_samples = count;
        converted_->format = AV_SAMPLE_FMT_FLTP;
        converted_->sample_rate = encoder_->sample_rate;
        MediaInput::check(
            ffmpeg().av_channel_layout_copy(&converted_->ch_layout, &encoder_->ch_layout),
            kCannotEncode);
        MediaInput::check(ffmpeg().av_frame_get_buffer(converted_.get(), 0), kCannotEncode);
        ffmpeg().av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(converted_->extended_data),
                                    count);
        // Output times are a running count of the samples handed to the encoder, so the first kept
        // sample is at 0.
        converted_->pts = nextPts_;
        nextPts_ += count;
        MediaInput::check(ffmpeg().avcodec_send_frame(encoder_.get(), converted_.get()),
                          kCannotEncode);
        ffmpeg().av_frame_unref(converted_.get());
        drain(write);
    }
}

void SoundRecut::drain(const Writer& write) {
    for (;;) {
        const int result = ffmpeg().avcodec_receive_packet(encoder_.get(), packet_.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
            return;
        }
        MediaInput::check(result, kCannotEncode);
        ffmpeg().av_packet_rescale_ts(packet_.get(), encoder_->time_base, output_->time_base);
        packet_->stream_index = output_->index;
        write(packet_.get());
        ffmpeg().av_packet_unref(packet_.get());
    }
}

void SoundRecut::finish(const Writer& write) {
    // A null packet makes the decoder hand out the frames it still holds. When the end was already
    // reached, those come after the kept part and are not needed.
    if (!done_) {
        ffmpeg().avcodec_send_packet(decoder_.get(), nullptr);
        for (;;) {
            if (ffmpeg().avcodec_receive_frame(decoder_.get(), frame_.get()) < 0) {
                break;
            }
            decoded(*frame_, write);
            ffmpeg().av_frame_unref(frame_.get());
        }
    }
    // The order matters: the short last frame goes in first, then the null frame makes the encoder
    // give up its delayed packets, after which it takes no more frames.
    encodeFrom(true, write);
    MediaInput::check(ffmpeg().avcodec_send_frame(encoder_.get(), nullptr), kCannotEncode);
    drain(write);
}

}  // namespace tandrel
