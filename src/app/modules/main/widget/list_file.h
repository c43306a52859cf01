#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/modules/main/widget/tabs.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QToolButton;

namespace tandrel {

class UploadProgressBar;
struct UploadRecordState;

// One tab's file list: the heading with the upload button, then a row per record with its
// thumbnail, name, delete icon and, while it uploads, its progress bar.
class ListFile : public QWidget {
    Q_OBJECT
  public:
    ListFile(TABS tab, std::function<void()> onUpload, QWidget* parent = nullptr);

    // The thumbnail of a file by the text after the last "." (exact match): the image itself
    // for pictures, a resource of the file's kind otherwise.
    static QString thumbnailFor(const QString& path);
    // The upload button shows only while no run is going on and something is left to upload.
    static bool showsUploadButton(bool isUploading, bool isUploaded);
    // What a row shows of a record's display name: its last path segment.
    static QString shownName(const QString& filenames);

    QToolButton* uploadButton() const { return uploadButton_; }

  private:
    void rebuild();
    void refreshProgress(int position);
    QWidget* makeRow(int position);
    QToolButton* makeMenuButton(QWidget* row, const QString& path, const QString& name);
    // The record's state in words; a failed record's line carries its Retry button.
    QHBoxLayout* makeStatusLine(QWidget* row, quint64 uid, const UploadRecordState& state,
                                const QString& shown, QLabel** label);
    void refreshStates();

    TABS tab_;
    std::shared_ptr<UploadTabController> controller_;
    std::function<void()> onUpload_;
    QToolButton* uploadButton_;
    QVBoxLayout* rows_;
    std::vector<QPointer<UploadProgressBar>> bars_;
    std::vector<QPointer<QLabel>> statusLabels_;
    QTimer countdown_;
};

}  // namespace tandrel
