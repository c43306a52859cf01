/*
 * Saves a copy of a picture under a name the member picks. run() leads: formatFor() settles the
 * format from the chosen name and filter, withSuffix() makes the final path from it, mayReplace()
 * asks if an added suffix leads to an existing file, and write() encodes the picture. A cancelled
 * step or a failed write ends run() with false and leaves the remembered folder alone. After a
 * success the folder goes into QSettings, where initialFolder() finds it for the next dialog.
 */
#include "app/core/helper/picture_save_as.h"

#include <QDir>
#include <algorithm>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include "platform/notices.h"

namespace tandrel {

namespace {

const char* kLastFolderKey = "saveAs/lastFolder";
// formatFor() compares the dialog's chosen filter with these texts as a whole, so the dialog must
// be offered these same constants.
const QString kPngFilter = QStringLiteral("PNG image (*.png)");
const QString kJpegFilter = QStringLiteral("JPEG image (*.jpg *.jpeg)");
const QString kWebpFilter = QStringLiteral("WebP image (*.webp)");

}  // namespace

// A remembered folder that has since been removed is passed over, so that the dialog does not open
// on a path that is gone.
QString PictureSaveAs::initialFolder() {
    const QString last = QSettings().value(QLatin1String(kLastFolderKey)).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir()) {
        return last;
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // A missing Pictures folder is created here; only if that fails does the home folder serve.
    if (!pictures.isEmpty() && (QFileInfo(pictures).isDir() || QDir().mkpath(pictures))) {
        return pictures;
    }
    // Never the program's working folder.
    return QDir::homePath();
}

void PictureSaveAs::rememberFolder(const QString& folder) {
    QSettings().setValue(QLatin1String(kLastFolderKey), folder);
}

// The typed ending wins over the filter: "shot.JPG" with the PNG filter gives "jpg", while "shot"
// or "shot.gif" with it gives "png".
QString PictureSaveAs::formatFor(const QString& path, const QString& selectedFilter) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png")) {
        return QStringLiteral("png");
    }
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        return QStringLiteral("jpg");
    }
    if (suffix == QLatin1String("webp")) {
        return QStringLiteral("webp");
    }
    if (selectedFilter == kJpegFilter) {
        return QStringLiteral("jpg");
    }
    if (selectedFilter == kWebpFilter) {
        return QStringLiteral("webp");
    }
    return QStringLiteral("png");
}

QString PictureSaveAs::withSuffix(const QString& path, const QString& format) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    // JPEG has two accepted endings, so "a.jpeg" stays as it is. A foreign ending is kept and
    // added to: "shot.gif" as png becomes "shot.gif.png".
    const bool fits = format == QLatin1String("jpg")
                          ? suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")
                          : suffix == format;
    return fits ? path : path + QLatin1Char('.') + format;
}

QString PictureSaveAs::write(const QImage& picture, const QString& path, const QString& format,
                             int quality) {
    if (picture.isNull()) {
        return QStringLiteral("there is no picture to save");
    }
    // QSaveFile fills a temporary file and puts it in the target's place at commit(), so a return
    // before that leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    QImageWriter writer(&file, format == QLatin1String("jpg") ? "jpeg" : format.toLatin1());
    if (format == QLatin1String("jpg")) {
        writer.setQuality(std::clamp(quality, 1, 100));
    } else if (format == QLatin1String("webp")) {
        // Screenshots are mostly text and edges: keep them exact.
        writer.setQuality(100);
    }
    // JPEG has no transparency: it goes on white rather than black.
    QImage output = picture;
    if (format == QLatin1String("jpg") && picture.hasAlphaChannel()) {
        output = QImage(picture.size(), QImage::Format_RGB32);
        output.fill(Qt::white);
        // The unnamed painter is gone at the end of this statement, so the painting is finished
        // before the writer reads `output`.
        QPainter(&output).drawImage(0, 0, picture);
    }
    if (!writer.write(output)) {
        const QString error = writer.errorString();
        file.cancelWriting();
        return error;
    }
    // Encoding can succeed and the final replacement still fail, so commit() needs its own check.
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

bool PictureSaveAs::mayReplace(QWidget* parent, const QString& path) {
    QMessageBox question(QMessageBox::Warning, QStringLiteral("Save as"),
                         QStringLiteral("%1 already exists. Replace it?")
                             .arg(QFileInfo(path).fileName()),
                         QMessageBox::Cancel, parent);
    question.setInformativeText(QStringLiteral("The file in %1 is overwritten.")
                                    .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    QPushButton* replace = question.addButton(QStringLiteral("Replace"), QMessageBox::AcceptRole);
    replace->setAccessibleName(QStringLiteral("Replace"));
    question.setDefaultButton(QMessageBox::Cancel);
    question.exec();
    // Escape or closing the box counts as Cancel, so just the Replace button gives true.
    return question.clickedButton() == replace;
}

bool PictureSaveAs::run(QWidget* parent, const QImage& picture, const QString& suggestedName) {
    if (picture.isNull()) {
        Notices::instance().show(QStringLiteral("Cannot save"),
                                 QStringLiteral("There is no picture to save."), Notices::kRed);
        return false;
    }
    QString filter = kPngFilter;
    // With its suffix, so that the dialog's own question covers the file that is written.
    const QString suggested =
        QDir(initialFolder()).filePath(withSuffix(suggestedName, formatFor({}, filter)));
    // `filter` goes in as the preselected entry and comes back as the member's choice, which
    // formatFor() needs when the name has no known ending.
    const QString chosen = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Save as"), suggested,
        QStringList{kPngFilter, kJpegFilter, kWebpFilter}.join(QStringLiteral(";;")), &filter);
    if (chosen.isEmpty()) {
        return false;
    }
    const QString format = formatFor(chosen, filter);
    // "shot" with the JPEG filter gives format "jpg" and path "shot.jpg"; from here on `path` is
    // the file written, not `chosen`.
    const QString path = withSuffix(chosen, format);
    // The dialog asked about the name as typed, not about the one with the suffix added.
    if (path != chosen && QFileInfo::exists(path) && !mayReplace(parent, path)) {
        return false;
    }
    int quality = kDefaultJpegQuality;
    if (format == QLatin1String("jpg")) {
        bool ok = false;
        quality = QInputDialog::getInt(parent, QStringLiteral("JPEG quality"),
                                       QStringLiteral("Quality (1 to 100)"), kDefaultJpegQuality,
                                       1, 100, 1, &ok);
        // Cancelling the quality question calls off the whole save; nothing has been written yet.
        if (!ok) {
            return false;
        }
    }
    const QString error = write(picture, path, format, quality);
    if (!error.isEmpty()) {
        Notices::instance().show(QStringLiteral("Cannot save"),
                                 QStringLiteral("%1 could not be written: %2").arg(path, error),
                                 Notices::kRed);
        return false;
    }
    rememberFolder(QFileInfo(path).absolutePath());
    Notices::instance().show(QStringLiteral("Saved"), path, Notices::kGreen);
    return true;
}

}  // namespace tandrel
