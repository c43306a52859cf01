#pragma once

#include <QWidget>
#include <array>

class QToolButton;

namespace tandrel {

class TabGroup;

// The strip of the three file tabs on a white rounded card; the selected one is blue with
// white icon and text, the others white with grey.
class FileTabStrip : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kTabCount = 3;

    explicit FileTabStrip(QWidget* parent = nullptr);

    void setSelected(int index);
    int selected() const { return selected_; }
    QToolButton* tab(int index) const { return tabs_[index]; }

  signals:
    void tabTapped(int index);

  private:
    void restyle();

    std::array<QToolButton*, kTabCount> tabs_{};
    std::array<QString, kTabCount> icons_;
    TabGroup* group_ = nullptr;
    int selected_ = 0;
};

}  // namespace tandrel
