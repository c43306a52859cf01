#pragma once

#include <QAbstractButton>

namespace tandrel {

// A row of child widgets that acts as one button: click, Space or Enter, and the accessible
// press (and toggle, when checkable) action all run it. Hover and press tint its background.
class TapRow : public QAbstractButton {
    Q_OBJECT
  public:
    TapRow(const QString& accessibleName, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tandrel
