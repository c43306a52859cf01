#pragma once

#include <QAbstractButton>

namespace tandrel {

// An on/off switch: a pill with a sliding knob.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
  public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {44, 28}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tandrel
