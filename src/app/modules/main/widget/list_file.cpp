/*
 * Shows the files of one upload tab and keeps the rows in step with the tab's controller. A change
 * signal makes rebuild throw away the rows and create them again through makeRow, while a progress
 * signal touches a single bar. bars_ and statusLabels_ hold one entry per record, indexed by its
 * position in the controller's list, with null where a row has no such widget. A one-second timer
 * refreshes the status texts while a record waits for a retry. Buttons that change the list
 * remember a record's uid, since positions can shift.
 */
#include "app/modules/main/widget/list_file.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QUrl>

#include "app/core/helper/copy_handover.h"
#include "app/core/utils/app_images.h"
#include "app/core/values/app_colors.h"
#include "app/modules/main/widget/upload_progress_bar.h"
#include "platform/url_launcher.h"

namespace tandrel {

namespace {

constexpr int kThumbnailWidth = 30;
constexpr int kNameWidth = 300;

// A source that yields no pixmap, such as a picture that cannot be loaded, gets the unknown-file
// icon, so the scaling below has an image to work on.
QPixmap thumbnailPixmap(const QString& source) {
    QPixmap pixmap = AppImages::pixmap(source);
    if (pixmap.isNull()) {
        pixmap = AppImages::pixmap(QStringLiteral(":/images/icon-file-unknow.png"));
    }
    return pixmap.scaledToWidth(kThumbnailWidth, Qt::SmoothTransformation);
}

}  // namespace

QString ListFile::thumbnailFor(const QString& path) {
    // Takes the text after the last dot of the whole path, not just of the file name: "a.b.pdf"
    // gives "pdf", while "/x.y/readme" gives "y/readme", which matches no kind and ends at the
    // unknown-file icon. The comparison is case-sensitive.
    const QString extension =
        path.contains(QLatin1Char('.')) ? path.section(QLatin1Char('.'), -1) : QString();
    if (extension == QLatin1String("png") || extension == QLatin1String("jpg") ||
        extension == QLatin1String("jpeg")) {
        return path;
    }
    static const QList<QPair<QStringList, QString>> kinds = {
        {{"doc"}, "icon-file-doc"}, {{"pdf"}, "icon-file-pdf"},          {{"xls"}, "icon-file-xls"},
        {{"ppt"}, "icon-file-ppt"}, {{"mp4", "mov"}, "icon-file-video"},
    };
    for (const auto& [extensions, image] : kinds) {
        if (extensions.contains(extension)) {
            return QStringLiteral(":/images/") + image + QStringLiteral(".png");
        }
    }
    return QStringLiteral(":/images/icon-file-unknow.png");
}

bool ListFile::showsUploadButton(bool isUploading, bool isUploaded) {
    return !isUploading && !isUploaded;
}

// Takes a share in the tab's controller, so it stays alive as long as this widget. The closing
// rebuild fills the list at once instead of waiting for the first change signal.
ListFile::ListFile(TABS tab, std::function<void()> onUpload, QWidget* parent)
    : QWidget(parent), tab_(tab), controller_(tabController(tab)), onUpload_(std::move(onUpload)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* heading = new QHBoxLayout();
    auto* title = new QLabel(QStringLiteral("File Added"), this);
    title->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600; color: #1F2937;"));
    heading->addWidget(title);
    heading->addStretch();
    uploadButton_ = new QToolButton(this);
    uploadButton_->setIcon(AppImages::icon(QStringLiteral(":/images/ic_upload.png")));
    uploadButton_->setIconSize({20, 20});
    uploadButton_->setAutoRaise(true);
    uploadButton_->setCursor(Qt::PointingHandCursor);
    uploadButton_->setToolTip(QStringLiteral("Upload"));
    uploadButton_->setAccessibleName(QStringLiteral("Upload files"));
    connect(uploadButton_, &QToolButton::clicked, this, [this] {
        // An empty callback is allowed; the click then does nothing.
        if (onUpload_) {
            onUpload_();
        }
    });
    heading->addWidget(uploadButton_);
    layout->addLayout(heading);

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("fileCard"));
    card->setStyleSheet(QStringLiteral(
        "#fileCard { background: white; border: 1px solid #E5E7EB; border-radius: 8px; }"));
    rows_ = new QVBoxLayout(card);
    rows_->setContentsMargins(12, 4, 12, 4);
    rows_->setSpacing(0);
    layout->addWidget(card);

    // Sets the pace only. refreshStates starts and stops the timer as needed.
    countdown_.setInterval(1000);
    connect(&countdown_, &QTimer::timeout, this, &ListFile::refreshStates);
    connect(controller_.get(), &UploadTabController::changed, this, &ListFile::rebuild);
    connect(controller_.get(), &UploadTabController::progressChanged, this,
            &ListFile::refreshProgress);
    rebuild();
}

// Replaces the rows completely, so pointers to row widgets do not survive it. The two index
// vectors are cleared here and refilled by makeRow, one entry per call, which is why the calls
// must run in position order.
void ListFile::rebuild() {
    uploadButton_->setVisible(
        showsUploadButton(controller_->isUploading(), controller_->isUploaded()));
    while (QLayoutItem* item = rows_->takeAt(0)) {
        // Deleting a layout item does not delete its widget, so both are deleted. The widget goes
        // immediately rather than through the event loop, so a rebuild must not run inside a click
        // handler of one of its buttons.
        delete item->widget();
        delete item;
    }
    bars_.clear();
    statusLabels_.clear();
    const int count = int(controller_->files().size());
    for (int position = 0; position < count; ++position) {
        // Dividers take places in the layout too: three records give five items. A layout index is
        // therefore not a record position.
        if (position > 0) {
            auto* divider = new QFrame(this);
            divider->setFrameShape(QFrame::HLine);
            divider->setStyleSheet(QStringLiteral("color: #EEF0F3;"));
            rows_->addWidget(divider);
        }
        rows_->addWidget(makeRow(position));
    }
    // Also decides whether the countdown has to run for the new set of records.
    refreshStates();
}

// Builds the state line without attaching it; the caller adds it to the row and gets the text
// label through `label`, to be updated later by refreshStates. The label wraps, so a long error
// message makes the row taller instead of wider.
QHBoxLayout* ListFile::makeStatusLine(QWidget* row, quint64 uid, const UploadRecordState& state,
                                      const QString& shown, QLabel** label) {
    auto* line = new QHBoxLayout();
    line->setSpacing(8);
    const bool failed = state.phase == UploadRecordState::Phase::failed;
    auto* status = new QLabel(state.text(), row);
    status->setObjectName(QStringLiteral("uploadState"));
    status->setWordWrap(true);
    status->setStyleSheet(failed ? QStringLiteral("color: #DC2626; font-size: 12px;")
                                 : QStringLiteral("color: #52555E; font-size: 12px;"));
    line->addWidget(status, 1);
    if (failed) {
        auto* retry = new QToolButton(row);
        retry->setObjectName(QStringLiteral("retryUpload"));
        retry->setText(QStringLiteral("Retry"));
        retry->setAccessibleName(QStringLiteral("Retry ") + shown);
        retry->setToolTip(retry->accessibleName());
        retry->setFocusPolicy(Qt::StrongFocus);
        retry->setCursor(Qt::PointingHandCursor);
        connect(retry, &QToolButton::clicked, this, [this, uid] {
            // The retry redraws the list; let the click finish first.
            QMetaObject::invokeMethod(
                this,
                [this, uid] {
                    // The uid is looked up when the queued call runs, because the list may have
                    // changed since the click. A negative position means the record is gone, and
                    // the retry is dropped.
                    const int current = controller_->positionOf(uid);
                    if (current >= 0) {
                        controller_->retry(current);
                    }
                },
                Qt::QueuedConnection);
        });
        line->addWidget(retry);
    }
    *label = status;
    return line;
}

// Rewrites the texts in place, without rebuilding, so it is cheap enough for each timer tick.
// Colour and Retry button are not touched here; they were settled when the row was made.
void ListFile::refreshStates() {
    bool counting = false;
    for (int position = 0; position < int(statusLabels_.size()); ++position) {
        // Rows that are uploading or uploaded have no status label, but their entry still counts
        // as a position.
        if (!statusLabels_[position]) {
            continue;
        }
        const UploadRecordState state = controller_->state(position);
        statusLabels_[position]->setText(state.text());
        // One retrying record is enough to keep the timer going.
        counting = counting || state.phase == UploadRecordState::Phase::retrying;
    }
    // "Retrying in N s" counts down between the queue's own changes.
    if (counting && !countdown_.isActive()) {
        // Started only when idle, since start() on a running timer would begin its second anew and
        // delay the tick.
        countdown_.start();
    } else if (!counting) {
        countdown_.stop();
    }
}

// Backslashes count as separators on Windows, so "C:\shots\a.png" shows as "a.png" there. A name
// ending in a separator has an empty last segment and is shown whole.
QString ListFile::shownName(const QString& filenames) {
    const QString name = QDir::fromNativeSeparators(filenames).section(QLatin1Char('/'), -1);
    return name.isEmpty() ? filenames : name;
}

// Builds the row for one record and appends exactly one entry to bars_ and one to statusLabels_.
// It expects a valid position and must be called in order from cleared vectors, otherwise the
// entries no longer match the records.
QWidget* ListFile::makeRow(int position) {
    const FileUpload& record = controller_->files()[position];
    // A capture's or recording's record is named by its whole path: the row shows the name,
    // the path goes to the tooltip and the accessible description.
    const QString shown = shownName(record.filenames);
    auto* row = new QWidget(this);
    row->setAccessibleName(QStringLiteral("File ") + shown);
    row->setAccessibleDescription(record.files);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(6);

    auto* line = new QHBoxLayout();
    line->setSpacing(10);
    auto* thumbnail = new QToolButton(row);
    thumbnail->setAccessibleName(QStringLiteral("Open ") + shown);
    thumbnail->setToolTip(record.files);
    thumbnail->setAutoRaise(true);
    thumbnail->setCursor(Qt::PointingHandCursor);
    const QPixmap pixmap = thumbnailPixmap(thumbnailFor(record.files));
    thumbnail->setIcon(pixmap);
    // Caps tall pictures: one scaled to 30 by 60 gets an icon size of 30 by 40, while a 30 by 20
    // one keeps its size.
    thumbnail->setIconSize(pixmap.size().boundedTo({kThumbnailWidth, 40}));
    // Copied for the click handlers, which outlive the reference to the record.
    const QString path = record.files;
    connect(thumbnail, &QToolButton::clicked, row,
            [path] { UrlLauncher::open(QUrl::fromLocalFile(path)); });
    line->addWidget(thumbnail);

    auto* name = new QLabel(row);
    name->setAccessibleName(shown);  // whole, where the text on screen may be cut
    name->setText(name->fontMetrics().elidedText(shown, Qt::ElideRight, kNameWidth));
    name->setToolTip(record.files);
    name->setAccessibleDescription(record.files);
    name->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 13px;"));
    line->addWidget(name, 1);

    if (tab_ == TABS::CAPTURE || tab_ == TABS::RECORD) {
        line->addWidget(makeMenuButton(row, path, record.filenames));
    }

    // A record the queue is working on stays put; a waiting, stored or failed one can go.
    const UploadRecordState state = controller_->state(position);
    // Three ways to be deletable: the record is not marked as uploading, its phase is failed
    // although the mark is still set, or no run is going on. A record marked as uploading during a
    // run, in the retrying phase for example, gets no delete button.
    const bool deletable = record.uploadStatus != FileUpload::kUploading ||
                           state.phase == UploadRecordState::Phase::failed ||
                           !controller_->isUploading();
    if (deletable) {
        auto* remove = new QToolButton(row);
        remove->setAccessibleName(QStringLiteral("Delete ") + shown);
        remove->setToolTip(remove->accessibleName());
        remove->setIcon(AppImages::icon(QStringLiteral(":/images/ic_delete.png")));
        remove->setIconSize({18, 18});
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        const quint64 uid = record.uid;
        connect(remove, &QToolButton::clicked, this, [this, uid] {
            // Removal redraws the list; let the click finish first.
            QMetaObject::invokeMethod(
                this,
                [this, uid] {
                    // Looked up late for the same reason as in the retry: by now the old position
                    // may belong to another record.
                    const int current = controller_->positionOf(uid);
                    if (current >= 0) {
                        controller_->remove(current);
                    }
                },
                Qt::QueuedConnection);
        });
        line->addWidget(remove);
    }
    column->addLayout(line);

    UploadProgressBar* bar = nullptr;
    // The bar also appears for a record marked as uploading whose phase is something else, such as
    // retrying; that row then has both a bar and a status line. A failed phase hides the bar
    // whatever the mark says.
    if (state.phase == UploadRecordState::Phase::uploading ||
        (record.uploadStatus == FileUpload::kUploading &&
         state.phase != UploadRecordState::Phase::failed)) {
        bar = new UploadProgressBar(row);
        bar->setCountUpload(record.countUpload);
        column->addWidget(bar);
    }
    QLabel* status = nullptr;
    if (state.phase != UploadRecordState::Phase::uploading &&
        state.phase != UploadRecordState::Phase::uploaded) {
        column->addLayout(makeStatusLine(row, record.uid, state, shown, &status));
    }
    // Pushed even when null, to keep index and position equal.
    statusLabels_.push_back(status);
    bars_.push_back(bar);
    return row;
}

// One action, owned by the row, serves both menus, so they go away together when the row is
// rebuilt.
QToolButton* ListFile::makeMenuButton(QWidget* row, const QString& path, const QString& name) {
    auto* copy = new QAction(QStringLiteral("Copy"), row);
    connect(copy, &QAction::triggered, row, [path] { CopyHandover::copyFile(path); });
    // The same menu on the row's own context menu and behind its "more" button.
    row->addAction(copy);
    row->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* more = new QToolButton(row);
    more->setText(QStringLiteral("\u22EE"));
    more->setAccessibleName(QStringLiteral("More for ") + name);
    more->setToolTip(QStringLiteral("More"));
    more->setAutoRaise(true);
    more->setCursor(Qt::PointingHandCursor);
    more->setPopupMode(QToolButton::InstantPopup);
    // The button already shows three dots, so the style's own menu arrow is hidden.
    more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    auto* menu = new QMenu(more);
    menu->addAction(copy);
    more->setMenu(menu);
    return more;
}

// Updates one bar without a rebuild. A position outside the current rows, or a row without a bar,
// is ignored; such a record gets its bar at the next rebuild.
void ListFile::refreshProgress(int position) {
    if (position < 0 || position >= int(bars_.size()) || !bars_[position]) {
        return;
    }
    bars_[position]->setCountUpload(controller_->files()[position].countUpload);
}

}  // namespace tandrel
