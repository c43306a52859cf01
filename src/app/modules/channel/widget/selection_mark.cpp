/*
 * Paints a fixed 24 by 24 mark in one of two states and repaints only when the state changes.
 */
#include "app/modules/channel/widget/selection_mark.h"

#include <QPainter>

#include "app/core/utils/app_images.h"

namespace tandrel {

SelectionMark::SelectionMark(QWidget* parent) : QWidget(parent) {
    setFixedSize(24, 24);
    // Clicks pass through to the row beneath, which does the selecting.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SelectionMark::setSelected(bool selected) {
    if (selected != selected_) {
        selected_ = selected;
        update();
    }
}

void SelectionMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
        AppImages::icon(QStringLiteral(":/images/ic_check_circle.svg")).paint(&painter, rect());
        return;
    }
    painter.setPen(QPen(QColor::fromRgba(0xFF323232), 1));
    painter.setBrush(Qt::white);
    // The ring runs from 2.5 to 21.5, centred in the 24 pixels. The half-pixel offset puts the
    // 1-pixel pen on whole pixels, 2 to 3 and 21 to 22.
    painter.drawEllipse(QRectF(2.5, 2.5, 19, 19));
}

}  // namespace tandrel
