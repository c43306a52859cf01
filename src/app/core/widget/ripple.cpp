/*
 * Wraps one child widget and turns mouse and keyboard input into a single callback. The event
 * handlers only record hover and press state and ask for a repaint; paintEvent then picks the tint
 * from that state and the focus. Mouse, keyboard and accessibility all end in tap(), so the
 * callback is run from one place.
 */
#include "app/core/widget/ripple.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/core/widget/ripple_accessible.h"

namespace tandrel {

Ripple::Ripple(QWidget* child, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Installed here so that the factory is in place before assistive technology can ask about
    // this widget.
    RippleAccessible::install();
}

void Ripple::tap() {
    if (onTap_) {
        onTap_();
    }
}

// A parent paints before its children, so the tint lies beneath the child and shows only where the
// child is transparent. Pressed wins over hover and focus, with alpha 40 instead of 18.
void Ripple::paintEvent(QPaintEvent*) {
    if (!hovered_ && !pressed_ && !hasFocus()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, pressed_ ? QColor(45, 114, 203, 40) : QColor(45, 114, 203, 18));
}

void Ripple::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
}

void Ripple::mouseReleaseEvent(QMouseEvent* event) {
    // The press is remembered before it is cleared: a tap needs a left press that began here and a
    // release still inside the widget, so dragging out cancels it.
    const bool wasPressed = pressed_;
    pressed_ = false;
    update();
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
    }
}

void Ripple::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void Ripple::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void Ripple::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Auto-repeat is left out so that holding the key down taps once.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && !event->isAutoRepeat()) {
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Ripple::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void Ripple::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace tandrel
