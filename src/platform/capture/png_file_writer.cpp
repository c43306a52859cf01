/*
 * Encodes an image straight into a QSaveFile, which collects the bytes in a temporary file and
 * puts it in place of the target only on commit.
 */
#include "platform/capture/png_file_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace tandrel {

QString PngFileWriter::write(const QImage& image, const QString& path) {
    if (path.trimmed().isEmpty()) {
        return "no path to write the screenshot to";
    }
    // An absolute path gives mkpath the whole chain of folders; existing ones count as success.
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath())) {
        return QString("cannot create the folder %1").arg(target.absolutePath());
    }
    QSaveFile file(target.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        return QString("cannot write %1: %2").arg(path, file.errorString());
    }
    QImageWriter writer(&file, "png");
    writer.setQuality(kQuality);
    if (!writer.write(image)) {
        // After this nothing can be committed, so an older file at the path stays as it was.
        file.cancelWriting();
        return QString("cannot write %1: %2").arg(path, writer.errorString());
    }
    if (!file.commit()) {
        return QString("cannot write %1: %2").arg(path, file.errorString());
    }
    return {};
}

}  // namespace tandrel
