#pragma once

#include <QWidget>

#include "app/modules/main/widget/tabs.h"

namespace tandrel {

class TabFilesSection;

// A file tab showing its title and its files: the body of the Screenshoot and Record Videos
// tabs until their own action areas sit above the files.
class FileTabView : public QWidget {
    Q_OBJECT
  public:
    FileTabView(TABS tab, const QString& iconPath, const QString& title, QWidget* parent = nullptr);

    TabFilesSection* filesSection() const { return filesSection_; }

  private:
    TabFilesSection* filesSection_;
};

}  // namespace tandrel
