/*
 * Opens a file dialog without blocking and remembers the folder of each successful pick in one
 * string shared by the whole process, which then decides where the next dialog starts.
 */
#include "platform/file_picker.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace tandrel {

QString& FilePicker::lastFolder() {
    static QString folder;
    return folder;
}

void FilePicker::resetForTesting() { lastFolder().clear(); }

QString FilePicker::startFolder() {
    // The remembered folder may have been removed or unmounted since the last pick, so it is
    // checked again each time.
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir()) {
        return lastFolder();
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) {
        return pictures;
    }
    return QDir::homePath();
}

QFileDialog* FilePicker::pickFiles(QWidget* parent, const QString& title, const QString& filter,
                                   std::function<void(const QStringList&)> onPicked) {
    auto* dialog = new QFileDialog(parent, title, startFolder(), filter);
    // The dialog deletes itself when closed, so the returned pointer must not be used after that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                     [onPicked = std::move(onPicked)](const QStringList& files) {
                         if (files.isEmpty()) {
                             return;
                         }
                         // Stored before the callback runs, so a picker opened from there already
                         // starts in the new folder.
                         lastFolder() = QFileInfo(files.first()).absolutePath();
                         if (onPicked) {
                             onPicked(files);
                         }
                     });
    dialog->open();
    return dialog;
}

}  // namespace tandrel
