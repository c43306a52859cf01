/*
 * Finds the partial files that recordings left in a folder and finishes or deletes them. The lock
 * on a leftover decides who may touch it: findIn() tries it briefly for each candidate, and
 * recover() and remove() take it again, since a listed file may have been taken or deleted in
 * between. findIn() also clears away half-written final files.
 */
#include "screenrecorder/interrupted_recording.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "recording_file.h"
#include "recorder_error.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

namespace {

// Holds a leftover's lock while it is looked at, so that no recording takes it meanwhile.
class LeftoverLock {
  public:
    // Does not wait: a file locked elsewhere, or one that cannot be opened, leaves fd_ at -1,
    // which is what held() reports.
    explicit LeftoverLock(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    // Closing the descriptor also releases the flock.
    ~LeftoverLock() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor a second time.
    LeftoverLock(const LeftoverLock&) = delete;
    LeftoverLock& operator=(const LeftoverLock&) = delete;
    // False when a running recording holds it (or it is gone).
    bool held() const { return fd_ >= 0; }

  private:
    int fd_;
};

}  // namespace

QList<InterruptedRecording> InterruptedRecording::findIn(const QString& folder) {
    QList<InterruptedRecording> found;
    const QDir dir(folder);
    // Time sorts the newest first; Reversed turns that round, so the oldest leftover leads the
    // result.
    const QFileInfoList hidden = dir.entryInfoList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden,
                                                   QDir::Time | QDir::Reversed);
    for (const QFileInfo& file : hidden) {
        const std::optional<QString> finalPath =
            RecordingFile::finalPathOf(file.absoluteFilePath());
        // The temporary lock is gone once the condition has been evaluated, so nothing in the
        // returned list is still locked.
        if (!finalPath || !LeftoverLock(file.absoluteFilePath()).held()) {
            continue;
        }
        InterruptedRecording leftover;
        leftover.path_ = *finalPath;
        leftover.leftoverPath_ = file.absoluteFilePath();
        leftover.lastWritten_ = file.lastModified();
        found.append(leftover);
    }
    // A final file cut off while it was written; its leftover, if any, is still there.
    for (const QFileInfo& file : hidden) {
        const QString name = file.fileName();
        if (!name.endsWith(QLatin1String(".finishing"))) {
            continue;
        }
        // Takes off the leading dot and the 10 characters of the suffix: ".clip.mp4.finishing" has
        // 19, and mid(1, 8) leaves "clip.mp4".
        const QString finalPath = dir.filePath(name.mid(1, name.size() - 1 - 10));
        const QString partial = RecordingFile::partialPathOf(finalPath);
        // When the leftover exists but its lock cannot be had, someone may be writing the final
        // file right now, so it is kept.
        if (!QFile::exists(partial) || LeftoverLock(partial).held()) {
            QFile::remove(file.absoluteFilePath());
        }
    }
    return found;
}

MethodResult InterruptedRecording::recover() const {
    // Held until the function returns, and so for the whole of finishPartial().
    const LeftoverLock lock(leftoverPath_);
    if (!lock.held()) {
        return QFile::exists(leftoverPath_)
                   ? MethodResult::failure(recorder_error::kAlreadyRecording,
                                           QString("%1 is being recorded").arg(leftoverPath_))
                   : MethodResult::failure(recorder_error::kRecordingFailed,
                                           QString("%1 is gone").arg(leftoverPath_));
    }
    try {
        RecordingFile::finishPartial(leftoverPath_, path_);
    } catch (const RecorderError& error) {
        return MethodResult::failure(error.code(), error.message());
    } catch (const std::exception& error) {
        return MethodResult::failure(recorder_error::kRecordingFailed,
                                     QString::fromUtf8(error.what()));
    }
    return MethodResult::success(path_);
}

// False both when the lock cannot be had and when deleting fails.
bool InterruptedRecording::remove() const {
    const LeftoverLock lock(leftoverPath_);
    return lock.held() && QFile::remove(leftoverPath_);
}

}  // namespace tandrel
