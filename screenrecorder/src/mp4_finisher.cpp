/*
 * Copies the picture and sound packets of one recording into an ordinary MP4 file with its index
 * in front, without encoding anything again. finish() opens the input, sets up a matching output
 * stream for each picture or sound stream, writes the header, moves the packets over with
 * converted time stamps and completes the file. Smart pointers release both files when a step
 * throws, but an output already begun stays on the disk for the caller to deal with.
 */
#include "mp4_finisher.h"

#include <QFile>

#include <memory>
#include <vector>

#include "av_handles.h"
#include "recorder_error.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

namespace {

struct OutputDeleter {
    void operator()(AVFormatContext* context) const {
        // The file is closed first, as the context holds its pointer; with pb null this does
        // nothing.
        ffmpeg().avio_closep(&context->pb);
        ffmpeg().avformat_free_context(context);
    }
};
using OutputPtr = std::unique_ptr<AVFormatContext, OutputDeleter>;

[[noreturn]] void fail(const char* code, const QString& what, int error) {
    throw RecorderError(code, QString("%1: %2").arg(what, ffmpegErrorText(error)));
}

// "file:" keeps a path with a colon from being read as another protocol.
QByteArray urlOf(const QString& path) {
    return "file:" + QFile::encodeName(path);
}

}  // namespace

void Mp4Finisher::finish(const QString& input, const QString& output) {
    QString missing;
    // Has to come first: everything below goes through ffmpeg().
    if (loadFfmpeg(&missing) == nullptr) {
        throw RecorderError(recorder_error::kRecordingFailed, missing);
    }
    // The muxer reports its second pass at info level; only errors belong on the console.
    ffmpeg().av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* opened = nullptr;
    const QByteArray inputUrl = urlOf(input);
    int result = ffmpeg().avformat_open_input(&opened, inputUrl.constData(), nullptr, nullptr);
    if (result < 0) {
        fail(recorder_error::kRecordingFailed, QString("cannot read %1").arg(input), result);
    }
    // Owned from here on; a failed avformat_open_input() leaves nothing to release.
    const av::InputContextPtr in(opened);

    const QByteArray outputUrl = urlOf(output);
    AVFormatContext* made = nullptr;
    result = ffmpeg().avformat_alloc_output_context2(&made, nullptr, "mp4", outputUrl.constData());
    if (result < 0) {
        fail(recorder_error::kRecordingFailed, "cannot create the MP4 muxer", result);
    }
    const OutputPtr out(made);
    // Input stream index → output stream index, -1 for what is not copied.
    std::vector<int> streams(in->nb_streams, -1);
    bool hasPicture = false;
    for (unsigned i = 0; i < in->nb_streams; ++i) {
        const AVStream* source = in->streams[i];
        const AVMediaType type = source->codecpar->codec_type;
        if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO) {
            continue;
        }
        AVStream* copy = ffmpeg().avformat_new_stream(out.get(), nullptr);
        if (!copy || ffmpeg().avcodec_parameters_copy(copy->codecpar, source->codecpar) < 0) {
            throw RecorderError(recorder_error::kRecordingFailed, "out of memory");
        }
        // The input's tag may not suit the output; 0 lets the muxer choose its own.
        copy->codecpar->codec_tag = 0;
        // The muxer may replace it when the header is written, so the loop below converts to
        // target->time_base.
        copy->time_base = source->time_base;
        copy->avg_frame_rate = source->avg_frame_rate;
        streams[i] = copy->index;
        hasPicture = hasPicture || type == AVMEDIA_TYPE_VIDEO;
    }
    // Checked before avio_open(), so that an input without a picture stream creates no output
    // file.
    if (!hasPicture) {
        throw RecorderError(recorder_error::kRecordingFailed,
                            QString("%1 holds no picture").arg(input));
    }

    result = ffmpeg().avio_open(&out->pb, outputUrl.constData(), AVIO_FLAG_WRITE);
    if (result < 0) {
        fail(recorder_error::kPathNotWritable, QString("cannot write %1").arg(output), result);
    }
    AVDictionary* options = nullptr;
    // Once the packets are written, av_write_trailer() moves the index to the front in a second
    // pass.
    ffmpeg().av_dict_set(&options, "movflags", "+faststart", 0);
    result = ffmpeg().avformat_write_header(out.get(), &options);
    ffmpeg().av_dict_free(&options);
    if (result < 0) {
        fail(recorder_error::kPathNotWritable, QString("cannot write %1").arg(output), result);
    }

    const av::PacketPtr packet(ffmpeg().av_packet_alloc());
    if (!packet) {
        throw RecorderError(recorder_error::kRecordingFailed, "out of memory");
    }
    int64_t pictures = 0;
    // A read error is where the file was cut off: what came before is kept.
    while (ffmpeg().av_read_frame(in.get(), packet.get()) >= 0) {
        const int index = packet->stream_index;
        // The table was sized before reading began, so the index is checked against it as well as
        // against -1.
        const bool wanted = index >= 0 && index < int(streams.size()) && streams[index] >= 0 &&
                            !(packet->flags & AV_PKT_FLAG_CORRUPT);
        if (!wanted) {
            // A skipped packet still owns its data. One that is written needs no unref, as
            // av_interleaved_write_frame() takes the data over.
            ffmpeg().av_packet_unref(packet.get());
            continue;
        }
        AVStream* target = out->streams[streams[index]];
        ffmpeg().av_packet_rescale_ts(packet.get(), in->streams[index]->time_base,
                                      target->time_base);
        packet->stream_index = target->index;
        // The byte position in the input means nothing in the output; -1 marks it as unknown.
        packet->pos = -1;
        if (target->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            ++pictures;
        }
        result = ffmpeg().av_interleaved_write_frame(out.get(), packet.get());
        if (result < 0) {
            fail(recorder_error::kPathNotWritable, QString("cannot write %1").arg(output), result);
        }
    }
    // A picture stream may be declared and yet hold no usable packet, for example when the file
    // was cut off right after its header.
    if (pictures == 0) {
        throw RecorderError(recorder_error::kRecordingFailed,
                            QString("%1 holds no picture").arg(input));
    }
    result = ffmpeg().av_write_trailer(out.get());
    if (result < 0) {
        fail(recorder_error::kPathNotWritable, QString("cannot complete %1").arg(output), result);
    }
    // Closed here to learn of a late write error, which the deleter would drop; pb is null
    // afterwards, so the deleter does not close it again.
    result = ffmpeg().avio_closep(&out->pb);
    if (result < 0) {
        fail(recorder_error::kPathNotWritable, QString("cannot complete %1").arg(output), result);
    }
}

}  // namespace tandrel
