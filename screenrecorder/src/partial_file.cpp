/*
 * Writes under a hidden name and then settles the outcome: commit() renames the file onto the
 * target, and discard(), which the destructor also calls, deletes whatever was not committed.
 */
#include "partial_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "recorder_error.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

PartialFile::PartialFile(const QString& path) {
    if (path.trimmed().isEmpty()) {
        throw RecorderError(recorder_error::kInvalidArguments, "the path is empty");
    }
    const QFileInfo info(path);
    finalPath_ = info.absoluteFilePath();
    // An existing file is accepted, and commit() replaces it; a folder cannot be replaced that
    // way, so it is refused before anything is recorded.
    if (info.isDir()) {
        throw RecorderError(recorder_error::kInvalidArguments,
                            QString("%1 is a folder").arg(finalPath_));
    }
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        throw RecorderError(recorder_error::kPathNotWritable,
                            QString("cannot create the folder %1").arg(folder));
    }
    // /a/clip.mp4 becomes /a/.clip.mp4.part; sharing the folder keeps both names on one file
    // system, which rename(2) needs.
    partialPath_ = QDir(folder).filePath("." + info.fileName() + ".part");
}

PartialFile::~PartialFile() {
    discard();
}

void PartialFile::commit() {
    // rename(2) replaces an existing file atomically, which QFile::rename does not.
    if (std::rename(QFile::encodeName(partialPath_).constData(),
                    QFile::encodeName(finalPath_).constData()) != 0) {
        discard();
        throw RecorderError(recorder_error::kPathNotWritable,
                            QString("cannot move the recording to %1").arg(finalPath_));
    }
    // Turns the destructor's discard() into a no-op.
    settled_ = true;
}

void PartialFile::discard() {
    if (!settled_) {
        QFile::remove(partialPath_);
        settled_ = true;
    }
}

}  // namespace tandrel
