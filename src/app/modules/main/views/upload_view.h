#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

namespace tandrel {

class FileController;
class CustomDropFile;
class TabFilesSection;

// The "Upload File" tab: the drop zone with the file picker, then the tab's files. The whole
// tab takes files dragged in from the desktop.
class UploadView : public QWidget {
    Q_OBJECT
  public:
    static const QStringList kAcceptedKinds;

    explicit UploadView(QWidget* parent = nullptr);

    // A dropped path is taken when the text after its last "." is an accepted kind, compared
    // exactly, and the file exists.
    static bool acceptsDrop(const QString& path);
    // Adds the accepted paths, then starts a run (also when none was accepted).
    void handleDrop(const QStringList& paths);
    // Adds the picked files that exist, then starts a run.
    void handlePicked(const QStringList& paths);

    CustomDropFile* dropZone() const { return dropZone_; }
    TabFilesSection* filesSection() const { return filesSection_; }

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void openPicker();

    std::shared_ptr<FileController> controller_;
    CustomDropFile* dropZone_;
    TabFilesSection* filesSection_;
};

}  // namespace tandrel
