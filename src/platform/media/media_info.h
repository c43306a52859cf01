#pragma once

#include <QString>

namespace tandrel {

// What the media probe found about a file's first stream.
struct MediaInfo {
    enum class Status {
        Ok,          // the first stream has a picture size
        Unreadable,  // missing, unreadable or not a media file
        NoStreams,   // a media file without any stream
        NoSize,      // the first stream has no picture size (sound, data)
    };

    Status status = Status::Unreadable;
    int width = 0;
    int height = 0;
    QString codecName;           // FFmpeg's short name: "h264", "pcm_s16le" …
    QString pixelFormat;         // "yuv420p" …; empty when the stream has none
    double durationSeconds = 0;  // 0 when unknown
    qint64 frameCount = 0;       // 0 when the container does not tell
    QString errorString;         // why a file is Unreadable

    bool hasSize() const { return status == Status::Ok; }
};

}  // namespace tandrel
