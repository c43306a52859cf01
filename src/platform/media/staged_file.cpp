#include "platform/media/staged_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/media/media_job.h"

namespace tandrel {

StagedFile::StagedFile(QString finalPath) : finalPath_(std::move(finalPath)) {
    const QFileInfo target(finalPath_);
    // Hidden, and with an ending no player or uploader takes for the finished file.
    tempPath_ = target.dir().filePath(QStringLiteral(".%1.part").arg(target.fileName()));
    QFile::remove(tempPath_);
}

StagedFile::~StagedFile() {
    if (!committed_) {
        QFile::remove(tempPath_);
    }
}

void StagedFile::commit() {
    // rename(2) through QFile refuses to replace a file that appeared meanwhile.
    if (!QFile::rename(tempPath_, finalPath_)) {
        QFile::remove(tempPath_);
        throw MediaJobError(QStringLiteral("The file could not be saved as %1.").arg(finalPath_));
    }
    committed_ = true;
}

QString StagedFile::freeSibling(const QString& original, const QString& suffix,
                                 const QString& extension) {
    const QFileInfo source(original);
    const QDir dir = source.dir();
    const QString base = source.completeBaseName() + suffix;
    QString candidate = dir.filePath(QStringLiteral("%1.%2").arg(base, extension));
    for (int number = 2; QFileInfo::exists(candidate); ++number) {
        candidate = dir.filePath(QStringLiteral("%1-%2.%3").arg(base).arg(number).arg(extension));
    }
    return candidate;
}

}  // namespace tandrel
