/*
 * Takes files from two sources, a desktop drop anywhere on the tab or the file picker, and passes
 * them to the shared file controller. Both routes add the files one by one with setFile() and then
 * call upload() once for the whole batch. Drops are filtered by kind and existence here, while
 * picked files are checked for existence only.
 */
#include "app/modules/main/views/upload_view.h"

#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/data/data_layer.h"
#include "app/modules/main/controllers/file_controller.h"
#include "app/modules/main/widget/custom_drop_file.h"
#include "app/modules/main/widget/tab_files_section.h"
#include "app/modules/main/widget/tab_title.h"
#include "platform/file_picker.h"

namespace tandrel {

// Lower-case endings without the dot. The list serves both the drop check and the picker's filter,
// so a new kind is added here once.
const QStringList UploadView::kAcceptedKinds = {"jpg", "jpeg", "pdf", "doc", "png", "mp4", "mov"};

namespace {

QString nowMillis() {
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

}  // namespace

UploadView::UploadView(QWidget* parent)
    : QWidget(parent), controller_(findController<FileController>()) {
    // Set on the tab itself, so drags over children that do not take drops themselves arrive here.
    setAcceptDrops(true);
    setAccessibleName(QStringLiteral("Upload File tab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("uploadContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(new TabTitle(QStringLiteral(":/images/ic_file.png"),
                                   QStringLiteral("Upload File"), content));
    dropZone_ = new CustomDropFile([this] { openPicker(); }, content);
    column->addWidget(dropZone_);
    filesSection_ = new TabFilesSection(TABS::UPLOAD, content);
    column->addWidget(filesSection_);
    column->addStretch();
    scroll->setWidget(content);
}

bool UploadView::acceptsDrop(const QString& path) {
    if (!path.contains(QLatin1Char('.'))) {
        return false;
    }
    // Takes the text after the last dot: "a.tar.png" gives "png" and passes, "photo.JPG" gives
    // "JPG" and is refused. The cheap list check comes first, so the disk is asked only for
    // accepted kinds. isFile() also turns away a folder named "x.png".
    return kAcceptedKinds.contains(path.section(QLatin1Char('.'), -1), Qt::CaseSensitive) &&
           QFileInfo(path).isFile();
}

void UploadView::handleDrop(const QStringList& paths) {
    for (const QString& path : paths) {
        if (!acceptsDrop(path)) {
            continue;
        }
        // The path is brought to the platform's separator first, so splitting on QDir::separator()
        // finds the last part.
        const QString name = QDir::toNativeSeparators(path).section(QDir::separator(), -1);
        controller_->setFile(path, name, nowMillis());
    }
    controller_->upload();
}

void UploadView::handlePicked(const QStringList& paths) {
    for (const QString& path : paths) {
        if (QFileInfo(path).isFile()) {
            controller_->setFile(path, QFileInfo(path).fileName(), nowMillis());
        }
    }
    controller_->upload();
}

void UploadView::openPicker() {
    QStringList patterns;
    for (const QString& kind : kAcceptedKinds) {
        patterns << QStringLiteral("*.") + kind;
    }
    // The callback may run after the tab has been destroyed; the QPointer is then null and the
    // picked files are dropped.
    QPointer<UploadView> self(this);
    FilePicker::pickFiles(this, QStringLiteral("Select File"),
                          QStringLiteral("Files (%1)").arg(patterns.join(QLatin1Char(' '))),
                          [self](const QStringList& picked) {
                              if (self) {
                                  self->handlePicked(picked);
                              }
                          });
}

void UploadView::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag with URLs is welcomed at this stage; kinds are judged at the drop, file by file.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void UploadView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void UploadView::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // Links to web addresses have no local path and are left out.
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    event->acceptProposedAction();
    handleDrop(paths);
}

}  // namespace tandrel
