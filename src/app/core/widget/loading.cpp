/*
 * Draws a turning arc, and a card that holds it. A timer runs only while the ring is shown; each
 * tick advances the angle and asks for a repaint, which reads it.
 */
#include "app/core/widget/loading.h"

#include <QGridLayout>
#include <QPainter>
#include <QTimerEvent>

#include "app/core/widget/elevated_container.h"

namespace tandrel {

ProgressRing::ProgressRing(QWidget* parent, QColor color, double strokeWidth)
    : QWidget(parent), color_(color), strokeWidth_(strokeWidth) {
    setAccessibleName(QStringLiteral("Loading"));
}

void ProgressRing::showEvent(QShowEvent*) {
    // A timer id of 0 means none is running, so repeated show events don't start a second one.
    if (!timerId_) {
        timerId_ = startTimer(16);
    }
}

void ProgressRing::hideEvent(QHideEvent*) {
    if (timerId_) {
        killTimer(timerId_);
        timerId_ = 0;
    }
}

void ProgressRing::timerEvent(QTimerEvent*) {
    // 6 degrees every 16 ms makes a full turn in 60 ticks, about one second.
    angle_ = (angle_ + 6) % 360;
    update();
}

void ProgressRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen straddles its path, so half the stroke plus 1 stays free at each edge: with stroke 4
    // the inset is 3, and a 28 wide ring draws in a 22 square.
    const double inset = strokeWidth_ / 2 + 1;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const double side = qMin(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    QPen pen(color_, strokeWidth_, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // Angles count in sixteenths of a degree, counter-clockwise, so the minus sign makes the ring
    // turn clockwise.
    painter.drawArc(square, -angle_ * 16, 270 * 16);
}

Loading::Loading(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto* ring = new ProgressRing;
    auto* card = new ElevatedContainer(ring, QColor::fromRgba(0xFFFAFBFD), 12);
    card->setFixedSize(60, 60);
    auto* layout = new QGridLayout(this);
    layout->addWidget(card, 0, 0, Qt::AlignCenter);
}

}  // namespace tandrel
