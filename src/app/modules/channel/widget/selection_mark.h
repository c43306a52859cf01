#pragma once

#include <QWidget>

namespace tandrel {

// A conversation's selection mark: a filled check circle when selected, an empty ring when not.
class SelectionMark : public QWidget {
    Q_OBJECT
  public:
    explicit SelectionMark(QWidget* parent = nullptr);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    bool selected_ = false;
};

}  // namespace tandrel
