#pragma once

#include <QWidget>
#include <memory>

#include "app/modules/main/widget/tabs.h"

class QVBoxLayout;

namespace tandrel {

class ListFile;

// The lower half of every file tab: the tab's file list while it has records, and the share
// panel once every record is stored.
class TabFilesSection : public QWidget {
    Q_OBJECT
  public:
    explicit TabFilesSection(TABS tab, QWidget* parent = nullptr);

    ListFile* listFile() const { return listFile_; }

  private:
    void redraw();

    std::shared_ptr<UploadTabController> controller_;
    ListFile* listFile_;
};

}  // namespace tandrel
