/*
 * Shows one screenshot file and runs the actions on it: handing it to the main window, deleting,
 * editing, cropping, copying, saving elsewhere and reading its text. The current path is the
 * shared state; editing and cropping replace it through one setter, which reloads the picture and
 * announces the change. The cropper is a second page in the stack, and while it exists edit, crop
 * and save-as do nothing. A sending flag blocks the other file actions during an upload or delete,
 * both of which end by closing the window, unless the upload is not taken. Coroutines copy what
 * they need before awaiting, since the view can vanish meanwhile.
 */
#include "app/modules/main/views/capture_preview_view.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QSaveFile>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/helper/copy_handover.h"
#include "app/modules/main/controllers/text_capture_controller.h"
#include "app/core/helper/picture_save_as.h"
#include "app/core/utils/sub_window_arguments.h"
#include "app/data/model/tabs.h"
#include "app/modules/main/widget/fitted_image.h"
#include "app/modules/main/widget/hand_off_text.h"
#include "app/modules/main/widget/preview_bar.h"
#include "flavors/app_logger.h"
#include "platform/canvas/png_encoder.h"
#include "platform/cropper/image_cropper.h"
#include "platform/multi_window.h"
#include "platform/notices.h"
#include "platform/picture_clipboard.h"
#include "platform/router.h"

namespace tandrel {

namespace {

// The image at the path, or why there is none.
QImage readImage(const QString& path, QString* problem) {
    // The problem text is written only on failure, so callers pass an empty string and can take a
    // null image as the sign to show it.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        *problem = QStringLiteral("There is no screenshot to show.");
        return {};
    }
    QImageReader reader(path);
    // Applies the orientation stored in the file, so the picture is shown, cropped and saved the
    // way up it was meant to be.
    reader.setAutoTransform(true);
    QImage image;
    if (!reader.read(&image)) {
        *problem = QStringLiteral("The screenshot could not be read: %1").arg(reader.errorString());
        return {};
    }
    return image;
}

}  // namespace

CapturePreviewView::CapturePreviewView(const Json& launchArguments, qint64 windowId,
                                       QWidget* parent)
    : QWidget(parent), windowId_(windowId) {
    setAccessibleName(QStringLiteral("Screenshot preview"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    outer->addWidget(pages_);

    previewPage_ = new QWidget(pages_);
    auto* column = new QVBoxLayout(previewPage_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildBar());
    status_ = new QLabel(previewPage_);
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_->setStyleSheet(QStringLiteral(
        "background: #FDECEA; color: #B3261E; padding: 10px 16px; font-weight: 600;"));
    status_->hide();
    column->addWidget(status_);
    body_ = new FittedImage(previewPage_);
    column->addWidget(body_, 1);
    pages_->addWidget(previewPage_);

    // Comes last because loading the path fills the image widget created above. An empty or
    // missing file still opens the window, with the problem text in place of a picture.
    setCurrentImagePath(SubWindowArguments::text(launchArguments, "imagePath"));
}

QWidget* CapturePreviewView::buildBar() {
    auto* bar = new PreviewBar(QStringLiteral("Screenshoot"), previewPage_);
    upload_ = bar->addAction(QStringLiteral("Upload"), QStringLiteral(":/images/ic_upload.svg"));
    delete_ = bar->addAction(QStringLiteral("Delete"), QStringLiteral(":/images/ic_delete.svg"));
    edit_ = bar->addAction(QStringLiteral("Edit"), QStringLiteral(":/images/ic_edit.svg"));
    crop_ = bar->addAction(QStringLiteral("Crop"), QStringLiteral(":/images/ic_crop.svg"));
    copy_ = bar->addAction(QStringLiteral("Copy"), QStringLiteral(":/images/edit/copy.svg"));
    saveAs_ = bar->addAction(QStringLiteral("Save as"), QStringLiteral(":/images/edit/save_as.svg"));
    copyText_ = bar->addAction(QStringLiteral("Copy text"), QStringLiteral(":/images/edit/text.svg"));

    connect(upload_, &QToolButton::clicked, this, [this] { upload(); });
    connect(delete_, &QToolButton::clicked, this, [this] { deleteImage(); });
    connect(edit_, &QToolButton::clicked, this, &CapturePreviewView::edit);
    connect(crop_, &QToolButton::clicked, this, &CapturePreviewView::crop);
    connect(copy_, &QToolButton::clicked, this, [this] { copy(); });
    connect(saveAs_, &QToolButton::clicked, this, &CapturePreviewView::saveAs);
    // The whole picture's text to the clipboard, read off the interface thread; Esc stops it.
    connect(copyText_, &QToolButton::clicked, this, [this] {
        QString problem;
        const QImage image = readImage(currentImagePath_, &problem);
        // Whichever text results goes to the status strip, and an empty one hides it, which also
        // clears an earlier message.
        showStatus(image.isNull() ? problem
                                  : TextCaptureController::instance().copyTextOf(image));
    });
    // Limited to the preview page and its children, so Escape pressed inside the cropper page is
    // not taken by this shortcut.
    auto* stopReading = new QShortcut(QKeySequence(Qt::Key_Escape), previewPage_, nullptr,
                                      nullptr, Qt::WidgetWithChildrenShortcut);
    connect(stopReading, &QShortcut::activated, this,
            [] { TextCaptureController::instance().cancel(); });
    // The editor page has its own Ctrl+C; this one serves the preview page.
    auto* copyKey = new QShortcut(QKeySequence::Copy, previewPage_, nullptr, nullptr,
                                  Qt::WidgetWithChildrenShortcut);
    connect(copyKey, &QShortcut::activated, this, [this] { copy(); });
    return bar;
}

ImageCropper* CapturePreviewView::cropper() const {
    return cropper_;
}

QString CapturePreviewView::statusText() const {
    // Asks whether the label itself was hidden, not whether it is on screen, so the text is
    // reported even before the window is shown.
    return status_->isHidden() ? QString() : status_->text();
}

void CapturePreviewView::showStatus(const QString& text) {
    status_->setText(text);
    status_->setAccessibleName(text);
    status_->setVisible(!text.isEmpty());
}

void CapturePreviewView::setActionsEnabled(bool enabled) {
    // Covers the buttons only. The copy shortcut stays active, which is why the actions test their
    // flags as well.
    for (QToolButton* button : {upload_, delete_, edit_, crop_, copy_, saveAs_, copyText_}) {
        button->setEnabled(enabled);
    }
}

void CapturePreviewView::setCurrentImagePath(const QString& path) {
    currentImagePath_ = path;
    QString problem;
    QImage image = readImage(path, &problem);
    // A failed read still replaces the old picture: the widget gets a null image with the reason,
    // so it never shows a file that is no longer the current one.
    body_->setImage(std::move(image), path, problem);
    emit currentImagePathChanged(path);
}

QCoro::Task<> CapturePreviewView::upload() {
    if (sending_) {
        co_return;
    }
    // Set before the await, so a second click during the call returns at the check above instead
    // of sending the file twice.
    sending_ = true;
    setActionsEnabled(false);
    const QString path = currentImagePath_;
    AppLogger().info(path);
    QPointer<CapturePreviewView> self(this);
    // Copied to a local because the close after the await must work even when the view, and its
    // member, are gone.
    const qint64 windowId = windowId_;
    // Built outside the await: GCC 12 cannot keep string literals of a braced list there.
    Json message = Json::object();
    // Both entries carry the same path: an edited or cropped picture has already become the
    // current file, so there is no separate annotated one.
    message["path"] = toStd(path);
    message["annonationPath"] = toStd(path);
    message["type"] = toStd(tabKey(TABS::CAPTURE));
    const CallOutcome outcome = co_await MultiWindow::instance().invokeMethod(
        0, QStringLiteral("onUpload"), std::move(message));
    // Only this outcome closes the window; with any other the flag and buttons are restored below
    // and the upload can be tried again.
    if (outcome == CallOutcome::handled) {
        MultiWindow::instance().close(windowId);
        co_return;
    }
    if (!self) {
        co_return;
    }
    // Nobody took the file: it stays where it is, and the member is told where.
    sending_ = false;
    setActionsEnabled(true);
    showStatus(HandOffText::notTaken(outcome, QStringLiteral("file"), path));
}

QCoro::Task<> CapturePreviewView::deleteImage() {
    if (sending_) {
        co_return;
    }
    // A file that is already gone counts as deleted, so the steps below still run and the window
    // closes.
    if (!currentImagePath_.isEmpty() && QFileInfo(currentImagePath_).isFile()) {
        QFile file(currentImagePath_);
        if (!file.remove()) {
            // Still on disk: the window stays, so the member can try again or keep it.
            showStatus(HandOffText::notDeleted(QStringLiteral("file"), currentImagePath_,
                                               file.errorString()));
            co_return;
        }
    }
    // Raised only after the removal succeeded, so a failed delete leaves every button usable
    // without having to restore anything.
    sending_ = true;
    setActionsEnabled(false);
    const qint64 windowId = windowId_;
    // The main window does nothing with it; the window closes whether or not it heard.
    Json empty = std::string();
    co_await MultiWindow::instance().invokeMethod(0, QStringLiteral("onDelete"), std::move(empty));
    MultiWindow::instance().close(windowId);
}

void CapturePreviewView::edit() {
    if (sending_ || cropper_) {
        return;
    }
    // The callback runs when the editor page returns, by which time this view may be destroyed;
    // the guarded pointer turns that case into a no-op.
    QPointer<CapturePreviewView> self(this);
    Router::instance().toNamed(QStringLiteral("/image-edit"), currentImagePath_,
                               [self](const QVariant& result) {
                                   const QString path = result.toString();
                                   // An empty result means the editor was left without a new file,
                                   // and the current picture stays.
                                   if (self && !path.isEmpty()) {
                                       self->setCurrentImagePath(path);
                                   }
                               });
}

void CapturePreviewView::crop() {
    if (sending_ || cropper_) {
        return;
    }
    // Read afresh from disk rather than taken from the image widget, so the crop works on the
    // file's full pixels and a file lost since loading is noticed here.
    QString problem;
    QImage image = readImage(currentImagePath_, &problem);
    if (image.isNull()) {
        Notices::instance().show(QStringLiteral("Cannot crop"), problem, Notices::kRed);
        return;
    }
    // The ratio is width over height, here 0.8; the 4.0 matters, since the integer division 4 / 5
    // would give 0.
    cropper_ = new ImageCropper(std::move(image), {{QStringLiteral("4:5"), 4.0 / 5}}, pages_);
    connect(cropper_, &ImageCropper::cropped, this, [this](const QImage& cropped) {
        // When saving fails the cropper stays open with its selection, so the member can try again
        // or cancel.
        if (applyCrop(cropped)) {
            closeCropper();
        }
    });
    connect(cropper_, &ImageCropper::cancelled, this, &CapturePreviewView::closeCropper);
    pages_->addWidget(cropper_);
    pages_->setCurrentWidget(cropper_);
    cropper_->setFocus(Qt::OtherFocusReason);
}

void CapturePreviewView::closeCropper() {
    // Makes a second call harmless.
    if (!cropper_) {
        return;
    }
    pages_->setCurrentWidget(previewPage_);
    pages_->removeWidget(cropper_);
    // Deletion is deferred because this runs inside a signal the cropper itself is emitting;
    // deleting it at once would return into a destroyed object.
    cropper_->deleteLater();
    // Clearing the pointer is what lets edit, crop and save-as work again.
    cropper_ = nullptr;
    crop_->setFocus(Qt::OtherFocusReason);
}

bool CapturePreviewView::applyCrop(const QImage& cropped) {
    const QByteArray png = PngEncoder::encode(cropped);
    // Everything before the last slash: "/shots/a/One.png" gives "/shots/a", so the result lands
    // beside the original.
    const QString folder = currentImagePath_.section(QLatin1Char('/'), 0, -2);
    const QString path = folder + QStringLiteral("/Screenshot-") +
                         QString::number(QDateTime::currentMSecsSinceEpoch()) +
                         QStringLiteral(".png");
    QSaveFile file(path);
    // The chain stops at the first failure. The save file writes to a temporary and puts it in
    // place only on commit, so an error on the way leaves no half-written picture under the new
    // name.
    const bool written = !png.isEmpty() && QDir().mkpath(folder) &&
                         file.open(QIODevice::WriteOnly) && file.write(png) == png.size() &&
                         file.commit();
    if (!written) {
        // The old image stays: nothing is lost when the new one cannot be written.
        Notices::instance().show(QStringLiteral("Cannot crop"),
                                 QStringLiteral("The cropped image could not be saved at %1")
                                     .arg(path),
                                 Notices::kRed);
        return false;
    }
    // The old file goes only once the new one is committed. The path comparison covers a second
    // crop within the same millisecond, where removing the old name would delete the new picture.
    if (path != currentImagePath_ && QFileInfo(currentImagePath_).isFile()) {
        QFile::remove(currentImagePath_);
    }
    setCurrentImagePath(path);
    return true;
}

}  // namespace tandrel

namespace tandrel {

QCoro::Task<bool> CapturePreviewView::copy() {
    // A repeat while a copy is running returns false without a notice or signal, whereas a file
    // that cannot be read reports both.
    if (sending_ || copying_) {
        co_return false;
    }
    QString problem;
    QByteArray png = PictureClipboard::pngOfFile(currentImagePath_, &problem);
    if (png.isEmpty()) {
        Notices::instance().show(QStringLiteral("Cannot copy"), problem, Notices::kRed);
        emit copied(false);
        co_return false;
    }
    // Set only after the picture was read, so the early failure above has no flag to reset.
    copying_ = true;
    QPointer<CapturePreviewView> self(this);
    // Bytes and path are both taken before the await, so a crop finishing meanwhile cannot change
    // what is being copied.
    QString file = currentImagePath_;
    const bool done = co_await CopyHandover::copy(std::move(png), std::move(file));
    // With the view gone the result is still returned, but there is no flag to clear and no one to
    // emit for.
    if (!self) {
        co_return done;
    }
    copying_ = false;
    CopyHandover::announce(done, QStringLiteral("The screenshot"));
    emit copied(done);
    co_return done;
}

void CapturePreviewView::saveAs() {
    if (sending_ || cropper_) {
        return;
    }
    QString problem;
    const QImage image = readImage(currentImagePath_, &problem);
    if (image.isNull()) {
        Notices::instance().show(QStringLiteral("Cannot save"), problem, Notices::kRed);
        return;
    }
    // The suggested name drops only the last suffix, so "Screenshot-12.a.png" gives
    // "Screenshot-12.a".
    PictureSaveAs::run(this, image, QFileInfo(currentImagePath_).completeBaseName());
}

}  // namespace tandrel
