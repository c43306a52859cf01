/*
 * Paints and sizes a button whose content is a layout of child widgets. QAbstractButton supplies
 * the press state and the clicked signal; this class adds the tint, the focus outline, size hints
 * taken from the layout, and Return and Enter as keys.
 */
#include "app/core/widget/tap_row.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

namespace tandrel {

TapRow::TapRow(const QString& accessibleName, QWidget* parent) : QAbstractButton(parent) {
    setAccessibleName(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

// Without a layout the row falls back to 40 by 40.
QSize TapRow::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(40, 40); }

QSize TapRow::minimumSizeHint() const {
    return layout() ? layout()->minimumSize() : QSize(40, 40);
}

void TapRow::paintEvent(QPaintEvent*) {
    const bool hovered = underMouse();
    if (!hovered && !isDown() && !hasFocus()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the 1-pixel outline on whole pixels and keeps it inside the
    // widget: at width 100 it runs from 0.5 to 99.5.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(path, isDown() ? QColor(45, 114, 203, 40) : QColor(45, 114, 203, 18));
    if (hasFocus()) {
        painter.setPen(QPen(QColor(45, 114, 203, 160), 1));
        painter.drawPath(path);
    }
}

void TapRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The row shows as pressed for a moment and clicked follows when it is released, after
        // this handler has returned.
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

}  // namespace tandrel
