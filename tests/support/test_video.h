#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

namespace tandrel::testing {

// Writes an H.264 MP4 of the moving test picture (keyframe every second) with the ffmpeg
// program; false when it could not.
bool makeTestVideo(const QString& path, double seconds = 2.0, QSize size = {320, 240},
                   int fps = 25, const QStringList& extraArguments = {});

// What a recorder killed mid-way leaves behind: the first half of a recording, without the
// index that ends the file.
bool makeTruncatedVideo(const QString& path);

}  // namespace tandrel::testing
