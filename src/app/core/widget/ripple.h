#pragma once

#include <QWidget>
#include <functional>

namespace tandrel {

// Makes its child tappable: a soft highlight (radius 8) on hover and press, and the tap action.
class Ripple : public QWidget {
    Q_OBJECT
public:
    Ripple(QWidget* child, std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    std::function<void()> onTap_;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace tandrel
