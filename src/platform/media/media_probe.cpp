/*
 * Checks that a path is a regular file, makes sure FFmpeg is loaded, opens the container and turns
 * what stream 0 says into a MediaInfo. Failures come back as an Unreadable status with a text
 * instead of an exception, and further statuses tell a container with no streams from one whose
 * first stream has no picture size. The blocking form does the work; the asynchronous one runs it
 * on a thread pool and awaits the result.
 */
#include "platform/media/media_probe.h"

#include "libload/ffmpeg_api.h"

#include <qcoro/qcorofuture.h>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace tandrel {

namespace {

struct InputCloser {
    void operator()(AVFormatContext* context) const { ffmpeg().avformat_close_input(&context); }
};

MediaInfo unreadable(QString why) {
    MediaInfo info;
    info.status = MediaInfo::Status::Unreadable;
    info.errorString = std::move(why);
    return info;
}

// The stream's own length wins: 180000 ticks at 1/90000 give 2 seconds. The container's length,
// counted in microseconds, is the fallback, and 0 means neither is known.
double durationOf(const AVFormatContext& context, const AVStream& stream) {
    if (stream.duration > 0) {
        return stream.duration * av_q2d(stream.time_base);
    }
    if (context.duration > 0) {
        return static_cast<double>(context.duration) / AV_TIME_BASE;
    }
    return 0;
}

}  // namespace

MediaInfo MediaProbe::probe(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile()) {
        return unreadable(QString("%1 is not a file").arg(path));
    }
    QString missing;
    if (loadFfmpeg(&missing) == nullptr) {
        return unreadable(missing);
    }
    // Only the file itself is read: a name that looks like a URL, or a playlist inside the
    // file, must not make the probe reach out to the network or other programs.
    const QByteArray url = "file:" + QFile::encodeName(file.absoluteFilePath());
    AVDictionary* options = nullptr;
    ffmpeg().av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw = nullptr;
    int result = ffmpeg().avformat_open_input(&raw, url.constData(), nullptr, &options);
    // Opening leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    ffmpeg().av_dict_free(&options);
    if (result < 0) {
        return unreadable(QString("cannot open %1: %2").arg(path, ffmpegErrorText(result)));
    }
    // Owned only from here: a failed avformat_open_input frees the context itself and leaves the
    // pointer null.
    const std::unique_ptr<AVFormatContext, InputCloser> context(raw);
    result = ffmpeg().avformat_find_stream_info(context.get(), nullptr);
    if (result < 0) {
        return unreadable(QString("cannot read %1: %2").arg(path, ffmpegErrorText(result)));
    }

    MediaInfo info;
    if (context->nb_streams == 0) {
        info.status = MediaInfo::Status::NoStreams;
        return info;
    }
    const AVStream& stream = *context->streams[0];
    const AVCodecParameters& parameters = *stream.codecpar;
    info.codecName = QString::fromUtf8(ffmpeg().avcodec_get_name(parameters.codec_id));
    info.durationSeconds = durationOf(*context, stream);
    info.frameCount = stream.nb_frames;
    if (parameters.codec_type == AVMEDIA_TYPE_VIDEO) {
        if (const char* format =
                ffmpeg().av_get_pix_fmt_name(static_cast<AVPixelFormat>(parameters.format))) {
            info.pixelFormat = QString::fromUtf8(format);
        }
    }
    // Codec name, duration and frame count are filled in by now, so a sound stream ends as NoSize
    // with those facts still set.
    if (parameters.width <= 0 || parameters.height <= 0) {
        info.status = MediaInfo::Status::NoSize;
        return info;
    }
    info.status = MediaInfo::Status::Ok;
    info.width = parameters.width;
    info.height = parameters.height;
    return info;
}

QCoro::Task<MediaInfo> MediaProbe::probeAsync(const QString& path) {
    // A named future: GCC 12 mishandles temporaries inside co_await expressions.
    QFuture<MediaInfo> probed = QtConcurrent::run(&MediaProbe::probe, path);
    co_return co_await probed;
}

}  // namespace tandrel
