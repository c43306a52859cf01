#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tandrel::testing {

// The ffmpeg and ffprobe programs, to make fixtures and to read results independently of the
// code under test.
class MediaTools {
  public:
    // Runs ffmpeg quietly; false when it failed. `output` gets its standard output.
    static bool ffmpeg(const QStringList& arguments, QByteArray* output = nullptr);
    // ffprobe's answer, trimmed.
    static QString ffprobe(const QStringList& arguments);
    // A picture of the video scaled to 64 × 48 grey pixels: the `index`-th one decoded.
    static QByteArray greyPicture(const QString& path, int index);
    // The mean difference of two such pictures, in grey levels.
    static double difference(const QByteArray& a, const QByteArray& b);
    // Decoding the whole file: empty when clean, else ffmpeg's complaints.
    static QString decodeProblems(const QString& path);
    // A stream's duration in seconds ("v:0", "a:0").
    static double duration(const QString& path, const QString& stream);
    static int pictureCount(const QString& path);
};

}  // namespace tandrel::testing
