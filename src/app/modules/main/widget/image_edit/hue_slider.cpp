#include "app/modules/main/widget/image_edit/hue_slider.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace tandrel {

namespace {

constexpr double kThumbRadius = 9.0;
constexpr double kTrackHeight = 8.0;

}  // namespace

HueSlider::HueSlider(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor HueSlider::colorAt(double hue) {
    const double h = std::clamp(hue, 0.0, kMaxHue);
    return QColor::fromHsvF(static_cast<float>(h / 360.0), 1.0f, 1.0f).toRgb();
}

double HueSlider::hueOf(const QColor& color) {
    const float hue = color.toHsv().hsvHueF();
    return hue < 0 ? 0.0 : std::min(static_cast<double>(hue) * 360.0, kMaxHue);
}

void HueSlider::setColor(const QColor& color) {
    color_ = color;
    hue_ = hueOf(color);
    update();
}

QRectF HueSlider::track() const {
    return QRectF(kThumbRadius, (height() - kTrackHeight) / 2, width() - 2 * kThumbRadius,
                  kTrackHeight);
}

void HueSlider::pick(double x) {
    const QRectF t = track();
    const double fraction = t.width() > 0 ? std::clamp((x - t.left()) / t.width(), 0.0, 1.0) : 0;
    hue_ = fraction * kMaxHue;
    color_ = colorAt(hue_);
    update();
    emit valueChanged(hue_);
}

void HueSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pick(event->position().x());
    }
}

void HueSlider::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        pick(event->position().x());
    }
}

void HueSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF t = track();
    QLinearGradient rainbow(t.topLeft(), t.topRight());
    for (int step = 0; step <= 6; ++step) {
        rainbow.setColorAt(step / 6.0, colorAt(std::min(step * 60.0, kMaxHue)));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(rainbow);
    painter.drawRoundedRect(t, kTrackHeight / 2, kTrackHeight / 2);

    const QPointF thumb(t.left() + t.width() * hue_ / kMaxHue, t.center().y());
    painter.setPen(QPen(Qt::white, 2.5));
    painter.setBrush(color_);
    painter.drawEllipse(thumb, kThumbRadius - 1.5, kThumbRadius - 1.5);
}

}  // namespace tandrel
