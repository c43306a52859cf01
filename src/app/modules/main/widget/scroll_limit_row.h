#pragma once

#include <QWidget>

class QSpinBox;

namespace tandrel {

// The settings row for the tallest scrolling capture, in pixels; saved as it changes.
class ScrollLimitRow : public QWidget {
    Q_OBJECT

  public:
    explicit ScrollLimitRow(QWidget* parent = nullptr);

    QSpinBox* spinBox() const { return spin_; }

  private:
    QSpinBox* spin_;
};

}  // namespace tandrel
