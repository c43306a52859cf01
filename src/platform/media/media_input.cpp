/*
 * Opens recordings and their decoders with FFmpeg and converts between microseconds and a stream's
 * time base. open() also loads the library, which the other methods use without loading it
 * themselves. FFmpeg's negative results become MediaJobError in check().
 */
#include "platform/media/media_input.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "platform/media/media_job.h"

namespace tandrel {

media::InputPtr MediaInput::open(const QString& path) {
    QString missing;
    if (loadFfmpeg(&missing) == nullptr) {
        throw MediaJobError(missing);
    }
    if (!QFileInfo(path).isFile()) {
        throw MediaJobError(QStringLiteral("The recording file no longer exists: %1").arg(path));
    }
    // The explicit "file:" keeps a colon in the path from being read as a protocol name, and the
    // whitelist keeps a file that refers to others from opening network addresses.
    const QByteArray url = "file:" + QFile::encodeName(QFileInfo(path).absoluteFilePath());
    AVDictionary* options = nullptr;
    ffmpeg().av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw = nullptr;
    const int result = ffmpeg().avformat_open_input(&raw, url.constData(), nullptr, &options);
    ffmpeg().av_dict_free(&options);
    // On failure avformat_open_input has already freed the context, so `raw` needs an owner only
    // after this check.
    check(result, QStringLiteral("The recording can't be read"));
    media::InputPtr input(raw);
    check(ffmpeg().avformat_find_stream_info(input.get(), nullptr),
          QStringLiteral("The recording can't be read"));
    return input;
}

media::CodecPtr MediaInput::openDecoder(const AVStream& stream) {
    const AVCodec* codec = ffmpeg().avcodec_find_decoder(stream.codecpar->codec_id);
    if (codec == nullptr) {
        throw MediaJobError(QStringLiteral("No decoder for the recording's %1 stream.")
                                .arg(ffmpeg().avcodec_get_name(stream.codecpar->codec_id)));
    }
    media::CodecPtr decoder(ffmpeg().avcodec_alloc_context3(codec));
    if (!decoder) {
        throw MediaJobError(QStringLiteral("Out of memory."));
    }
    check(ffmpeg().avcodec_parameters_to_context(decoder.get(), stream.codecpar),
          QStringLiteral("The recording can't be decoded"));
    // Tells the decoder the unit of the packets' timestamps, which avcodec_parameters_to_context
    // does not carry over.
    decoder->pkt_timebase = stream.time_base;
    decoder->thread_count = 0;
    check(ffmpeg().avcodec_open2(decoder.get(), codec, nullptr),
          QStringLiteral("The recording can't be decoded"));
    return decoder;
}

void MediaInput::check(int result, const QString& what) {
    // Zero and positive results pass. Callers for whom EAGAIN or the end of the stream is normal
    // must test for them first, as both are negative.
    if (result < 0) {
        throw MediaJobError(QStringLiteral("%1: %2.").arg(what, ffmpegErrorText(result)));
    }
}

int64_t MediaInput::toStream(int64_t microseconds, const AVStream& stream) {
    // Rounds to the nearest tick: in a 1/90000 time base, 500000 microseconds become 45000.
    return ffmpeg().av_rescale_q(microseconds, AVRational{1, 1000000}, stream.time_base);
}

int64_t MediaInput::toMicroseconds(int64_t timestamp, const AVStream& stream) {
    return ffmpeg().av_rescale_q(timestamp, stream.time_base, AVRational{1, 1000000});
}

int64_t MediaInput::frameDuration(const AVStream& stream) {
    const AVRational rate =
        stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    // With no usable rate, one tick stands in for the duration.
    if (rate.num <= 0 || rate.den <= 0) {
        return 1;
    }
    // One frame at 30 per second is 3000 ticks of 1/90000. In a base of 1/10 it would round to 0,
    // so the result is raised to 1 and a duration is never zero.
    return std::max<int64_t>(
        ffmpeg().av_rescale_q(1, AVRational{rate.den, rate.num}, stream.time_base), 1);
}

}  // namespace tandrel
