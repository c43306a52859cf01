#include "app/modules/main/widget/image_edit/toggle_switch.h"

#include <QPainter>

namespace tandrel {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(0, 4, 44, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? QColor::fromRgba(0xFF2D72CB) : QColor::fromRgba(0xFF52555E));
    painter.drawRoundedRect(pill, 10, 10);
    const double knobX = isChecked() ? pill.right() - 10 : pill.left() + 10;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(knobX, pill.center().y()), 7.5, 7.5);
}

}  // namespace tandrel
