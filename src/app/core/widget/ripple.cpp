#include "app/core/widget/ripple.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tandrel {

Ripple::Ripple(QWidget* child, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void Ripple::paintEvent(QPaintEvent*) {
    if (!hovered_ && !pressed_) {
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
    const bool wasPressed = pressed_;
    pressed_ = false;
    update();
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
        onTap_();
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
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Space) && onTap_) {
        onTap_();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tandrel
