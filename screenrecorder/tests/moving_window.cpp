/*
 * Repaints a dark window on a 16 ms timer, with a yellow block that moves 7 pixels right per tick
 * and starts again from the left when it runs out of room.
 */
#include "moving_window.h"

#include <QPainter>

namespace tandrel::test {

MovingWindow::MovingWindow(const QRect& geometry) {
    setWindowTitle("Moving test window");
    setGeometry(geometry);
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, [this] {
        ++step_;
        update();
    });
    timer_.start();
}

void MovingWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(20, 40, 80));
    const int side = qMax(8, height() / 4);
    // At 320 x 240 the side is 60 and x wraps at 260, so step 38 gives 266 % 260 = 6. The qMax
    // keeps the divisor above zero in a window no wider than the block.
    const int x = (step_ * 7) % qMax(1, width() - side);
    painter.fillRect(QRect(x, (height() - side) / 2, side, side), QColor(250, 200, 40));
}

}  // namespace tandrel::test
