/*
 * Shows a LongPage at the current scroll offset; the blink timer and the wheel only change state
 * and ask for a repaint, and paintEvent renders the view afresh.
 */
#include "long_page_window.h"

#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace tandrel::test {

LongPageWindow::LongPageWindow(const QPoint& at, int width, int viewHeight, int contentHeight)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
      page_(width, viewHeight, contentHeight) {
    setGeometry(QRect(at, QSize(width, viewHeight)));
    setAttribute(Qt::WA_OpaquePaintEvent);
    blink_.setInterval(250);
    connect(&blink_, &QTimer::timeout, this, [this] {
        caret_ = !caret_;
        update();
    });
    blink_.start();
}

void LongPageWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), page_.view(offset_, caret_));
}

void LongPageWindow::wheelEvent(QWheelEvent* event) {
    // A notch towards the user is -120 and gives 1 click; division drops partial notches, and
    // scrolling back gives negative clicks, which the loop doesn't count.
    const int clicks = -event->angleDelta().y() / 120;
    for (int i = 0; i < clicks; ++i) {
        if (changeAfter_ > 0 && ++clicks_ == changeAfter_) {
            page_.change();
        }
    }
    offset_ = std::clamp(offset_ + clicks * kPixelsPerClick, 0, page_.maxOffset());
    event->accept();
    update();
}

}  // namespace tandrel::test
