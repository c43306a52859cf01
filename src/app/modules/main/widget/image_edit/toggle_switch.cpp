/*
 * Paints a checkable button as a pill whose knob sits left when off and right when on, with a ring
 * around it while it has keyboard focus.
 */
#include "app/modules/main/widget/image_edit/toggle_switch.h"

#include <QPainter>

namespace tandrel {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    // Tab and Space reach it; a click leaves the focus where a text is typed.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // In the hinted height of 28 the pill spans 4 to 24, which leaves room above and below for the
    // focus ring, drawn 2 pixels further out.
    const QRectF pill = QRectF(0, 4, 44, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? QColor::fromRgba(0xFF2D72CB) : QColor::fromRgba(0xFF52555E));
    painter.drawRoundedRect(pill, 10, 10);
    // The knob's centre keeps one corner radius from the end: x is 34 when checked and 10 when
    // not.
    const double knobX = isChecked() ? pill.right() - 10 : pill.left() + 10;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(knobX, pill.center().y()), 7.5, 7.5);
    if (hasFocus()) {
        painter.setPen(QPen(QColor::fromRgba(0xFF2D72CB), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(pill.adjusted(-2, -2, 2, 2), 12, 12);
    }
}

}  // namespace tandrel
