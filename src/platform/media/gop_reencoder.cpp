/*
 * Decodes a whole group of pictures, encodes again those shown in a given time range, and returns
 * them as packets framed like the track's own samples. Packets go through the decoder, chosen
 * pictures through the encoder, and its output through H264Splice::fromAnnexB. Presentation times
 * pass through unchanged, while decoding times are dealt out from the group's sorted list. Both
 * codecs are created anew for each call, so nothing carries over from one group to the next.
 */
#include "platform/media/gop_reencoder.h"

#include <algorithm>

#include "platform/media/h264_splice.h"
#include "platform/media/media_input.h"
#include "platform/media/media_job.h"

namespace tandrel {

namespace {

// The constrained flag is masked off first, because x264 has no separate name for it: constrained
// baseline is asked for as "baseline".
const char* profileName(int profile) {
    switch (profile & ~FF_PROFILE_H264_CONSTRAINED) {
    case FF_PROFILE_H264_BASELINE:
        return "baseline";
    case FF_PROFILE_H264_MAIN:
        return "main";
    case FF_PROFILE_H264_HIGH_422:
        return "high422";
    case FF_PROFILE_H264_HIGH_444_PREDICTIVE:
        return "high444";
    default:
        return "high";
    }
}

}  // namespace

// Both are kept as references, so the stream and the splice must outlive this object.
GopReencoder::GopReencoder(const AVStream& stream, const H264Splice& splice)
    : stream_(stream), splice_(splice) {}

media::CodecPtr GopReencoder::openEncoder(const AVCodecContext& decoder) const {
    const AVCodec* codec = ffmpeg().avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr) {
        throw MediaJobError(QStringLiteral("The H.264 encoder (libx264) is missing."));
    }
    media::CodecPtr encoder(ffmpeg().avcodec_alloc_context3(codec));
    if (!encoder) {
        throw MediaJobError(QStringLiteral("Out of memory."));
    }
    // Size, pixel format and colour description come from the decoder, so the new pictures match
    // the copied ones on either side of the seam.
    encoder->width = decoder.width;
    encoder->height = decoder.height;
    encoder->pix_fmt = decoder.pix_fmt;
    encoder->sample_aspect_ratio = decoder.sample_aspect_ratio;
    encoder->color_range = decoder.color_range;
    encoder->colorspace = decoder.colorspace;
    encoder->color_primaries = decoder.color_primaries;
    encoder->color_trc = decoder.color_trc;
    // The stream's own time base lets timestamps go in and come out without rescaling.
    encoder->time_base = stream_.time_base;
    if (stream_.avg_frame_rate.num > 0) {
        encoder->framerate = stream_.avg_frame_rate;
    }
    // Shown in the order encoded: one decoding time per picture, taken from the group.
    encoder->max_b_frames = 0;
    encoder->thread_count = 0;
    AVDictionary* options = nullptr;
    ffmpeg().av_dict_set(&options, "preset", "veryfast", 0);
    // A few pictures only: spend bits so that the seam does not show.
    ffmpeg().av_dict_set(&options, "crf", "16", 0);
    ffmpeg().av_dict_set(&options, "profile", profileName(stream_.codecpar->profile), 0);
    const int result = ffmpeg().avcodec_open2(encoder.get(), codec, &options);
    // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed before
    // check() can throw.
    ffmpeg().av_dict_free(&options);
    MediaInput::check(result, QStringLiteral("The H.264 encoder can't start"));
    return encoder;
}

std::vector<media::PacketPtr> GopReencoder::reencode(const std::vector<media::PacketPtr>& group,
                                                     int64_t from, int64_t to) const {
    // The group must not be empty: its last packet is read below, and the rank is limited to
    // shown.size() - 1. The two lists are sorted separately, so entry n pairs the n-th picture
    // shown with the n-th decoding time.
    std::vector<int64_t> shown;
    std::vector<int64_t> decoding;
    for (const media::PacketPtr& packet : group) {
        shown.push_back(packet->pts);
        decoding.push_back(packet->dts);
    }
    std::sort(shown.begin(), shown.end());
    std::sort(decoding.begin(), decoding.end());
    const int64_t lastDuration =
        group.back()->duration > 0 ? group.back()->duration : MediaInput::frameDuration(stream_);

    media::CodecPtr decoder = MediaInput::openDecoder(stream_);
    media::CodecPtr encoder;
    media::FramePtr frame(ffmpeg().av_frame_alloc());
    media::PacketPtr encoded(ffmpeg().av_packet_alloc());
    if (!frame || !encoded) {
        throw MediaJobError(QStringLiteral("Out of memory."));
    }
    std::vector<media::PacketPtr> result;

    auto drainEncoder = [&] {
        for (;;) {
            const int status = ffmpeg().avcodec_receive_packet(encoder.get(), encoded.get());
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
                return;
            }
            MediaInput::check(status, QStringLiteral("A picture can't be encoded"));
            const QByteArray data = splice_.fromAnnexB(encoded->data, encoded->size);
            media::PacketPtr out(ffmpeg().av_packet_alloc());
            if (!out || ffmpeg().av_new_packet(out.get(), int(data.size())) < 0) {
                throw MediaJobError(QStringLiteral("Out of memory."));
            }
            std::copy(data.begin(), data.end(), reinterpret_cast<char*>(out->data));
            out->pts = encoded->pts;
            // The picture's place in showing order picks its decoding time. With packets (pts,
            // dts) of (0, -80), (120, -40), (40, 0) and (80, 40), the picture at 80 has rank 2, so
            // it gets dts 0 and lasts 120 - 80 = 40; the one at 120 has rank 3, gets dts 40 and
            // lasts lastDuration. As no source packet is decoded after it is shown, the sorted
            // pairs keep that order as well.
            const size_t rank = std::min<size_t>(
                std::lower_bound(shown.begin(), shown.end(), encoded->pts) - shown.begin(),
                shown.size() - 1);
            out->dts = decoding[rank];
            out->duration = rank + 1 < shown.size() ? shown[rank + 1] - shown[rank]
                                                    : lastDuration;
            out->flags = encoded->flags & AV_PKT_FLAG_KEY;
            ffmpeg().av_packet_unref(encoded.get());
            result.push_back(std::move(out));
        }
    };
    auto drainDecoder = [&] {
        for (;;) {
            const int status = ffmpeg().avcodec_receive_frame(decoder.get(), frame.get());
            // EAGAIN means the decoder wants another packet and EOF that it is flushed; neither is
            // an error.
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
                return;
            }
            MediaInput::check(status, QStringLiteral("A picture can't be decoded"));
            const int64_t pts = frame->best_effort_timestamp;
            // Pictures outside the range are decoded all the same, because later ones may refer to
            // them. The end is exclusive: with from 40 and to 120, pictures at 40 and 80 are
            // encoded and the one at 120 is not.
            if (pts >= from && pts < to) {
                // Opened at the first chosen picture, when the decoder knows its real size and
                // pixel format. If no picture falls in the range, no encoder is made and the
                // result is empty.
                if (!encoder) {
                    encoder = openEncoder(*decoder);
                }
                frame->pts = pts;
                // Clears the type the picture had in the source, which the encoder would otherwise
                // take as a request for the same type.
                frame->pict_type = AV_PICTURE_TYPE_NONE;
                MediaInput::check(ffmpeg().avcodec_send_frame(encoder.get(), frame.get()),
                                  QStringLiteral("A picture can't be encoded"));
                // Emptying the encoder after each picture keeps it ready to take the next one.
                drainEncoder();
            }
            ffmpeg().av_frame_unref(frame.get());
        }
    };

    for (const media::PacketPtr& packet : group) {
        MediaInput::check(ffmpeg().avcodec_send_packet(decoder.get(), packet.get()),
                          QStringLiteral("A picture can't be decoded"));
        drainDecoder();
    }
    // A null packet flushes the decoder. This has to come before the encoder's flush, because the
    // pictures still held back may be in the range and an encoder takes no more after its null
    // frame.
    MediaInput::check(ffmpeg().avcodec_send_packet(decoder.get(), nullptr),
                      QStringLiteral("A picture can't be decoded"));
    drainDecoder();
    if (encoder) {
        MediaInput::check(ffmpeg().avcodec_send_frame(encoder.get(), nullptr),
                          QStringLiteral("A picture can't be encoded"));
        drainEncoder();
    }
    return result;
}

}  // namespace tandrel

