#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include "platform/json.h"

class QLabel;
class QStackedWidget;
class QToolButton;

namespace tandrel {

class FittedImage;
class ImageCropper;

// The first screen of a screenshot's window: the screenshot fitted to the window under a black
// bar with Upload, Delete, Edit and Crop. Edit and crop replace the image shown; Upload and
// Delete tell the main window and close this one.
class CapturePreviewView : public QWidget {
    Q_OBJECT
  public:
    CapturePreviewView(const Json& launchArguments, qint64 windowId, QWidget* parent = nullptr);

    const QString& currentImagePath() const { return currentImagePath_; }
    FittedImage* body() const { return body_; }
    // The open cropping page, or null.
    ImageCropper* cropper() const;
    QToolButton* uploadButton() const { return upload_; }
    QToolButton* deleteButton() const { return delete_; }
    QToolButton* editButton() const { return edit_; }
    QToolButton* cropButton() const { return crop_; }
    QToolButton* copyButton() const { return copy_; }
    QToolButton* saveAsButton() const { return saveAs_; }
    QToolButton* copyTextButton() const { return copyText_; }
    // The line that says why the window stays open, or empty.
    QString statusText() const;

    QCoro::Task<> upload();
    QCoro::Task<> deleteImage();
    void edit();
    void crop();
    // Puts the picture shown on the clipboard (through the main window, which keeps it after
    // this window closes); true once it is there.
    QCoro::Task<bool> copy();
    void saveAs();
    // Writes the cropped picture as "Screenshot-<ms>.png" beside the current image, which it
    // replaces; false (and the old image kept) when it cannot be written.
    bool applyCrop(const QImage& cropped);

  signals:
    void currentImagePathChanged(const QString& path);
    // A copy finished: the picture is on the clipboard (true) or could not be put there.
    void copied(bool done);

  private:
    QWidget* buildBar();
    void setCurrentImagePath(const QString& path);
    void closeCropper();
    void showStatus(const QString& text);
    void setActionsEnabled(bool enabled);

    qint64 windowId_;
    QString currentImagePath_;
    QStackedWidget* pages_;
    QWidget* previewPage_;
    FittedImage* body_;
    QLabel* status_;
    QPointer<ImageCropper> cropper_;
    QToolButton* upload_ = nullptr;
    QToolButton* delete_ = nullptr;
    QToolButton* edit_ = nullptr;
    QToolButton* crop_ = nullptr;
    QToolButton* copy_ = nullptr;
    QToolButton* saveAs_ = nullptr;
    QToolButton* copyText_ = nullptr;
    bool sending_ = false;
    bool copying_ = false;
};

}  // namespace tandrel
