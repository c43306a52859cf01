#pragma once

#include <QWidget>

namespace tandrel {

// The save indicator: a black 150 × 150 box with a spinning ring. It swallows clicks while up.
class BusyIndicator : public QWidget {
    Q_OBJECT
  public:
    explicit BusyIndicator(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tandrel
