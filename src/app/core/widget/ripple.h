#pragma once

#include <QWidget>
#include <functional>

namespace tandrel {

// Makes its child tappable: a soft highlight (radius 8) on hover, press and keyboard focus,
// and the tap action, run by a click, Enter, Space or the accessible press action.
class Ripple : public QWidget {
    Q_OBJECT
public:
    Ripple(QWidget* child, std::function<void()> onTap, QWidget* parent = nullptr);

    void tap();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    std::function<void()> onTap_;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace tandrel
