/*
 * Guards a recording's output from its first byte to its final name. The constructor claims a
 * hidden partial file with a lock; commit() turns it into the final file through finishPartial(),
 * and discard() removes it. settled_ records that the partial file has been dealt with, so the
 * destructor's discard() cannot undo a commit. The path helpers are static and need no open
 * recording.
 */
#include "recording_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "mp4_finisher.h"
#include "recorder_error.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

namespace {

constexpr char kPartialSuffix[] = ".part";
constexpr char kFinishingSuffix[] = ".finishing";

// Beside /v/a.mp4 this gives /v/.a.mp4.part. Sharing the folder keeps the later rename within one
// file system, where it can be atomic.
QString hiddenBeside(const QString& finalPath, const char* suffix) {
    const QFileInfo info(finalPath);
    return QDir(info.absolutePath()).filePath("." + info.fileName() + suffix);
}

// rename(2) replaces an existing file atomically, which QFile::rename does not.
bool replace(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) ==
           0;
}

}  // namespace

RecordingFile::RecordingFile(const QString& path) {
    if (path.trimmed().isEmpty()) {
        throw RecorderError(recorder_error::kInvalidArguments, "the path is empty");
    }
    const QFileInfo info(path);
    // Made absolute, so a later change of working directory cannot redirect the output.
    finalPath_ = info.absoluteFilePath();
    if (info.isDir()) {
        throw RecorderError(recorder_error::kInvalidArguments,
                            QString("%1 is a folder").arg(finalPath_));
    }
    const QString folder = info.absolutePath();
    // mkpath() also succeeds for a folder that already exists.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        throw RecorderError(recorder_error::kPathNotWritable,
                            QString("cannot create the folder %1").arg(folder));
    }
    partialPath_ = partialPathOf(finalPath_);
    // The lock tells a later start that this file is still being written; the kernel lets
    // go of it whenever the process ends.
    lock_ = ::open(QFile::encodeName(partialPath_).constData(), O_WRONLY | O_CREAT | O_CLOEXEC,
                   0600);
    // A lock held by another recording fails at once instead of blocking. The file was opened
    // without truncation, so that recording's data stays intact.
    if (lock_ < 0 || ::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        if (lock_ >= 0) {
            ::close(lock_);
        }
        lock_ = -1;
        settled_ = true;
        throw RecorderError(recorder_error::kPathNotWritable,
                            QString("cannot write %1").arg(partialPath_));
    }
}

RecordingFile::~RecordingFile() {
    discard();
}

QString RecordingFile::partialPathOf(const QString& finalPath) {
    return hiddenBeside(finalPath, kPartialSuffix);
}

QString RecordingFile::finishingPathOf(const QString& finalPath) {
    return hiddenBeside(finalPath, kFinishingSuffix);
}

std::optional<QString> RecordingFile::finalPathOf(const QString& partialPath) {
    const QFileInfo info(partialPath);
    const QString name = info.fileName();
    // sizeof counts the terminating zero, hence the first - 1; the second is for the leading dot.
    // ".a.mp4.part" has 11 characters, so 11 - 5 - 1 = 5 remain: "a.mp4". A bare ".part" gives -1
    // and is no partial name.
    const int nameLength = int(name.size()) - int(sizeof kPartialSuffix - 1) - 1;
    if (!name.startsWith('.') || !name.endsWith(QLatin1String(kPartialSuffix)) ||
        nameLength <= 0) {
        return std::nullopt;
    }
    return QDir(info.absolutePath()).filePath(name.mid(1, nameLength));
}

void RecordingFile::finishPartial(const QString& partialPath, const QString& finalPath) {
    const QString finishing = finishingPathOf(finalPath);
    try {
        Mp4Finisher::finish(partialPath, finishing);
    } catch (const RecorderError& error) {
        QFile::remove(finishing);
        // Only a failure to write the copy leads to the fallback below; any other error goes to
        // the caller with the partial file still in place.
        if (error.code() != recorder_error::kPathNotWritable) {
            throw;
        }
        // No room for a second copy: the fragmented file plays as it is.
        if (!replace(partialPath, finalPath)) {
            // Rethrows the finisher's error, not one about the failed rename.
            throw;
        }
        return;
    }
    if (!replace(finishing, finalPath)) {
        QFile::remove(finishing);
        throw RecorderError(recorder_error::kPathNotWritable,
                            QString("cannot move the recording to %1").arg(finalPath));
    }
    // Only once the final file is complete.
    QFile::remove(partialPath);
}

// The lock is held until the partial file is gone or renamed, so a later start cannot mistake it
// for an interrupted recording. A second call does nothing.
void RecordingFile::commit() {
    if (settled_) {
        return;
    }
    try {
        finishPartial(partialPath_, finalPath_);
    } catch (const RecorderError&) {
        discard();
        throw;
    }
    settled_ = true;
    ::close(lock_);
    lock_ = -1;
}

// Removes the file before letting go of the lock, for the same reason. Once settled, only a lock
// still open is released, so repeated calls are harmless.
void RecordingFile::discard() {
    if (!settled_) {
        QFile::remove(partialPath_);
        settled_ = true;
    }
    if (lock_ >= 0) {
        ::close(lock_);
        lock_ = -1;
    }
}

}  // namespace tandrel
