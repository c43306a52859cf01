/*
 * Makes video files for tests by running ffmpeg on its own generated test pattern, waiting until
 * it is done. False stands for any failure, a missing ffmpeg included. The truncated video is a
 * whole one cut in the middle of its bytes.
 */
#include "test_video.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace tandrel::testing {

bool makeTestVideo(const QString& path, double seconds, QSize size, int fps,
                   const QStringList& extraArguments) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        return false;
    }
    const QString source = QStringLiteral("testsrc=size=%1x%2:rate=%3")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(fps);
    // With -g equal to the frame rate, key frames are at most one second apart, 30 frames at 30
    // fps. The extra arguments follow these, so they apply to the output and can override them.
    QStringList arguments{"-y", "-v", "error", "-f", "lavfi", "-i", source,
                          "-t", QString::number(seconds), "-c:v", "libx264",
                          "-pix_fmt", "yuv420p", "-g", QString::number(fps)};
    arguments << extraArguments << path;
    QProcess process;
    process.start(ffmpeg, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

bool makeTruncatedVideo(const QString& path) {
    const QString whole = path + QStringLiteral(".whole.mp4");
    if (!makeTestVideo(whole)) {
        return false;
    }
    QFile source(whole);
    QFile target(path);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)) {
        return false;
    }
    // Half by bytes, not by playing time: a file of 1001 bytes leaves 500.
    const QByteArray half = source.read(source.size() / 2);
    const bool written = target.write(half) == half.size();
    source.remove();
    return written;
}

}  // namespace tandrel::testing
