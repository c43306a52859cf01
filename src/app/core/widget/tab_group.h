#pragma once

#include <QObject>

class QAbstractButton;
class QButtonGroup;

namespace tandrel {

// Checkable tab buttons of which one is checked. The member chooses a tab by checking it (a
// click, Space, the arrow keys or the accessible Press or Toggle), or by clicking the tab
// already chosen. Assistive technology meets page tabs in a page tab list: the widget the tabs
// sit in when they are added.
class TabGroup : public QObject {
    Q_OBJECT
  public:
    explicit TabGroup(QObject* parent = nullptr);

    // Tabs are numbered in the order they are added, each already in its strip.
    void addTab(QAbstractButton* tab);
    // Checks a tab for the screen's own reasons; nothing is chosen.
    void check(int index);
    int checkedIndex() const;

  signals:
    void chosen(int index);

  private:
    QButtonGroup* group_;
    bool quiet_ = false;
    bool pressedWhileChecked_ = false;
};

}  // namespace tandrel
