/*
 * Draws a bold white number centred in a filled circle with a white ring, at a diameter fixed on
 * construction and never below 16.
 */
#include "platform/canvas/step_drawable.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

namespace tandrel {

StepDrawable::StepDrawable(const QColor& color, double diameter, QGraphicsItem* parent)
    : CanvasObject(parent), color_(color), diameter_(std::max(16.0, diameter)) {
    color_.setAlpha(255);
}

void StepDrawable::setNumber(int number) {
    if (number == number_) {
        return;
    }
    number_ = number;
    update();
}

QRectF StepDrawable::contentRect() const {
    return QRectF(-diameter_ / 2, -diameter_ / 2, diameter_, diameter_);
}

QRectF StepDrawable::boundingRect() const {
    return contentRect().adjusted(-2, -2, 2, 2);
}

void StepDrawable::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF circle = contentRect();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::white, std::max(1.5, diameter_ / 16)));
    painter->setBrush(color_);
    // The ring is stroked half outside this ellipse, hence the inset: at diameter 32 the pen is 2
    // wide and its outer edge just meets contentRect().
    painter->drawEllipse(circle.adjusted(1, 1, -1, -1));
    // At diameter 40 a single digit is 22 pixels high and a number from 10 up is 18.
    QFont font = painter->font();
    font.setBold(true);
    // Two digits still fit inside the ring.
    font.setPixelSize(std::max(8, int(diameter_ * (number_ >= 10 ? 0.45 : 0.55))));
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(circle, Qt::AlignCenter, QString::number(number_));
    painter->restore();
}

}  // namespace tandrel
