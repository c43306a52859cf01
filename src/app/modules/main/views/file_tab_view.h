#pragma once

#include <QWidget>

#include "app/modules/main/widget/tabs.h"

class QVBoxLayout;

namespace tandrel {

class TabFilesSection;

// A file tab: its title, the tab's own action area, then its files.
class FileTabView : public QWidget {
    Q_OBJECT
  public:
    FileTabView(TABS tab, const QString& iconPath, const QString& title, QWidget* parent = nullptr);

    TabFilesSection* filesSection() const { return filesSection_; }

  protected:
    // Puts the tab's own controls between its title and its files.
    void setActionArea(QWidget* area);

  private:
    QVBoxLayout* column_;
    TabFilesSection* filesSection_;
};

}  // namespace tandrel
