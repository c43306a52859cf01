#pragma once

#include <QWidget>
#include <memory>

#include "app/modules/main/widget/tabs.h"

class QVBoxLayout;

namespace tandrel {

class ListFile;
class SendFileButton;
class ShareButton;

// The lower half of every file tab: the tab's file list while it has records, and the share
// panel once every record is stored.
class TabFilesSection : public QWidget {
    Q_OBJECT
  public:
    explicit TabFilesSection(TABS tab, QWidget* parent = nullptr);

    ListFile* listFile() const { return listFile_; }
    QWidget* sharePanel() const { return sharePanel_; }
    ShareButton* shareButton() const { return shareButton_; }
    SendFileButton* sendFileButton() const { return sendFileButton_; }

  private:
    void redraw();

    std::shared_ptr<UploadTabController> controller_;
    ListFile* listFile_;
    QWidget* sharePanel_;
    ShareButton* shareButton_;
    SendFileButton* sendFileButton_;
};

}  // namespace tandrel
