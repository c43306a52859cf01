/*
 * Runs the ffmpeg and ffprobe programs found on the search path and turns their output into values
 * that tests can compare. Every call goes through run(), which waits for the program to end.
 * Failures come back as false, an empty result or a marker value rather than as exceptions.
 */
#include "media_tools.h"

#include <QProcess>
#include <QStandardPaths>

#include <cmath>

namespace tandrel::testing {

namespace {

bool run(const QString& program, const QStringList& arguments, QByteArray* output,
         QByteArray* errors = nullptr) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        return false;
    }
    QProcess process;
    process.start(path, arguments);
    // Waits up to four minutes. A program that can't start, crashes or runs longer gives false
    // with the outputs untouched.
    if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit) {
        return false;
    }
    // Filled before the exit code is judged, so a failing program's messages still reach the
    // caller.
    if (output != nullptr) {
        *output = process.readAllStandardOutput();
    }
    if (errors != nullptr) {
        *errors = process.readAllStandardError();
    }
    return process.exitCode() == 0;
}

}  // namespace

bool MediaTools::ffmpeg(const QStringList& arguments, QByteArray* output) {
    return run(QStringLiteral("ffmpeg"), QStringList{"-y", "-v", "error", "-nostdin"} + arguments,
               output);
}

QString MediaTools::ffprobe(const QStringList& arguments) {
    QByteArray output;
    // The result of run() is ignored: a failure usually leaves the text empty, which the numeric
    // callers treat as unreadable.
    run(QStringLiteral("ffprobe"), QStringList{"-v", "error"} + arguments, &output);
    return QString::fromUtf8(output).trimmed();
}

QByteArray MediaTools::greyPicture(const QString& path, int index) {
    QByteArray picture;
    // The comma inside eq() is escaped because a bare one would separate filters. Indexes start at
    // 0, and a picture takes 64 × 48 = 3072 bytes.
    ffmpeg({"-i", path, "-vf", QStringLiteral("select=eq(n\\,%1),scale=64:48").arg(index),
            "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "gray", "-"},
           &picture);
    return picture;
}

double MediaTools::difference(const QByteArray& a, const QByteArray& b) {
    // Missing or unequal pictures get the largest possible difference, so a failed extraction
    // can't pass for a match.
    if (a.size() != b.size() || a.isEmpty()) {
        return 255;
    }
    double sum = 0;
    for (int i = 0; i < a.size(); ++i) {
        // The casts keep values above 127 from turning negative. Bytes 10, 20 against 13, 19 give
        // (3 + 1) / 2 = 2.
        sum += std::abs(int(uchar(a[i])) - int(uchar(b[i])));
    }
    return sum / a.size();
}

QString MediaTools::decodeProblems(const QString& path) {
    QByteArray errors;
    // The null output decodes the whole file and discards the result, so an empty answer means
    // that nothing was reported.
    const bool ok = run(QStringLiteral("ffmpeg"),
                        {"-v", "error", "-nostdin", "-i", path, "-f", "null", "-"}, nullptr,
                        &errors);
    return ok ? QString::fromUtf8(errors).trimmed() : QStringLiteral("ffmpeg failed: ") + errors;
}

double MediaTools::duration(const QString& path, const QString& stream) {
    bool ok = false;
    const double seconds =
        ffprobe({"-select_streams", stream, "-show_entries", "stream=duration", "-of", "csv=p=0",
                 path})
            .toDouble(&ok);
    // Text that isn't a number, such as "N/A" for an unknown duration, becomes -1.
    return ok ? seconds : -1;
}

int MediaTools::pictureCount(const QString& path) {
    // Counts by decoding the stream rather than trusting a stored number; unreadable output gives
    // 0.
    return ffprobe({"-count_frames", "-select_streams", "v:0", "-show_entries",
                    "stream=nb_read_frames", "-of", "csv=p=0", path})
        .toInt();
}

}  // namespace tandrel::testing
