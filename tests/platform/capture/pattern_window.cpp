/*
 * Fills the window with four solid colours, one to a quarter, that are shared as constants so a
 * test can compare against them.
 */
#include "pattern_window.h"

#include <QPainter>

namespace tandrel::test {

const QColor PatternWindow::kTopLeft(220, 30, 30);
const QColor PatternWindow::kTopRight(30, 200, 60);
const QColor PatternWindow::kBottomLeft(40, 60, 220);
const QColor PatternWindow::kBottomRight(240, 220, 20);

PatternWindow::PatternWindow(const QRect& geometry)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setGeometry(geometry);
}

void PatternWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int halfWidth = width() / 2;
    const int halfHeight = height() / 2;
    painter.fillRect(0, 0, halfWidth, halfHeight, kTopLeft);
    // The right and lower quarters take the odd pixel, so no gap is left: a width of 101 splits
    // into 50 and 51.
    painter.fillRect(halfWidth, 0, width() - halfWidth, halfHeight, kTopRight);
    painter.fillRect(0, halfHeight, halfWidth, height() - halfHeight, kBottomLeft);
    painter.fillRect(halfWidth, halfHeight, width() - halfWidth, height() - halfHeight,
                     kBottomRight);
}

}  // namespace tandrel::test
