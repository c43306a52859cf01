#include "moving_scene.h"

#include <QPainter>

#include <cmath>

namespace tandrel::bench {

MovingScene::MovingScene(const QRect& geometry)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setGeometry(geometry);
    setAttribute(Qt::WA_OpaquePaintEvent);
    clock_.start();
    timer_.setInterval(33);
    connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    timer_.start();
}

void MovingScene::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double seconds = clock_.elapsed() / 1000.0;
    const int stripe = 40;
    const int shift = int(seconds * 120) % (2 * stripe);
    for (int x = -2 * stripe; x < width(); x += 2 * stripe) {
        painter.fillRect(x + shift, 0, stripe, height(), QColor(30, 60, 110));
        painter.fillRect(x + shift + stripe, 0, stripe, height(), QColor(50, 90, 150));
    }
    const int radius = height() / 8;
    const QPointF centre(width() / 2 + (width() / 2 - radius) * std::sin(seconds * 1.3),
                         height() / 2 + (height() / 2 - radius) * std::sin(seconds * 2.1));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(250, 200, 40));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(Qt::white);
    painter.drawText(20, 30, QString("t = %1 s").arg(seconds, 0, 'f', 2));
}

}  // namespace tandrel::bench
