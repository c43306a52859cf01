/*
 * Turns a position on a painted rainbow track into a hue in degrees, and back into a thumb
 * position. Mouse and keys end in setHue, which clamps, repaints, tells assistive tools and emits
 * valueChanged; setColor only stores and repaints. hue_ places the thumb and color_ fills it, so a
 * pale colour passed to setColor is shown as given until the next pick replaces it with the pure
 * hue.
 */
#include "app/modules/main/widget/image_edit/hue_slider.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/modules/main/widget/image_edit/hue_slider_accessible.h"

namespace tandrel {

namespace {

constexpr double kThumbRadius = 9.0;
constexpr double kTrackHeight = 8.0;
constexpr double kKeyStep = 5.0;
constexpr double kPageStep = 30.0;

}  // namespace

HueSlider::HueSlider(QWidget* parent) : QWidget(parent) {
    // Not by click: a click keeps the focus where the member is typing a text.
    setFocusPolicy(Qt::TabFocus);
    HueSliderAccessible::install();
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor HueSlider::colorAt(double hue) {
    const double h = std::clamp(hue, 0.0, kMaxHue);
    return QColor::fromHsvF(static_cast<float>(h / 360.0), 1.0f, 1.0f).toRgb();
}

// Greys have no hue and Qt reports a negative one for them; they are placed at 0, the red end.
double HueSlider::hueOf(const QColor& color) {
    const float hue = color.toHsv().hsvHueF();
    return hue < 0 ? 0.0 : std::min(static_cast<double>(hue) * 360.0, kMaxHue);
}

void HueSlider::setColor(const QColor& color) {
    color_ = color;
    hue_ = hueOf(color);
    update();
}

// The track is inset by the thumb's radius on both sides so the thumb fits at either end: in a 240
// px wide widget it runs from 9 to 231.
QRectF HueSlider::track() const {
    return QRectF(kThumbRadius, (height() - kTrackHeight) / 2, width() - 2 * kThumbRadius,
                  kTrackHeight);
}

void HueSlider::setHue(double hue) {
    hue_ = std::clamp(hue, 0.0, kMaxHue);
    color_ = colorAt(hue_);
    update();
    QAccessibleValueChangeEvent changed(this, hue_);
    QAccessible::updateAccessibility(&changed);
    emit valueChanged(hue_);
}

// In a 240 px wide widget, x = 120 gives (120 − 9) / 222 = 0.5, a hue of about 180. Positions
// beyond the track clamp to its ends, and a widget too narrow for a track gives 0 instead of
// dividing by zero.
void HueSlider::pick(double x) {
    const QRectF t = track();
    const double fraction = t.width() > 0 ? std::clamp((x - t.left()) / t.width(), 0.0, 1.0) : 0;
    setHue(fraction * kMaxHue);
}

void HueSlider::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Down:
            setHue(hue_ - kKeyStep);
            break;
        case Qt::Key_Right:
        case Qt::Key_Up:
            setHue(hue_ + kKeyStep);
            break;
        case Qt::Key_PageDown:
            setHue(hue_ - kPageStep);
            break;
        case Qt::Key_PageUp:
            setHue(hue_ + kPageStep);
            break;
        case Qt::Key_Home:
            setHue(0);
            break;
        case Qt::Key_End:
            setHue(kMaxHue);
            break;
        default:
            QWidget::keyPressEvent(event);
    }
}

void HueSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pick(event->position().x());
    }
}

void HueSlider::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no single button, so the held ones are tested; this lets a drag continue
    // beyond the widget's edge.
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
        // Stops 60 degrees apart are enough, as only one RGB channel changes between neighbours,
        // and in a straight line. The last stop is capped from 360 to 359.99.
        rainbow.setColorAt(step / 6.0, colorAt(std::min(step * 60.0, kMaxHue)));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(rainbow);
    painter.drawRoundedRect(t, kTrackHeight / 2, kTrackHeight / 2);

    const QPointF thumb(t.left() + t.width() * hue_ / kMaxHue, t.center().y());
    painter.setPen(QPen(Qt::white, 2.5));
    painter.setBrush(color_);
    // Radius 7.5 plus half of the 2.5 px pen is 8.75, inside the 9 px left free at the track's
    // ends.
    painter.drawEllipse(thumb, kThumbRadius - 1.5, kThumbRadius - 1.5);
    if (hasFocus()) {
        painter.setPen(QPen(QColor::fromRgba(0xFF2D72CB), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(thumb, kThumbRadius + 1, kThumbRadius + 1);
    }
}

}  // namespace tandrel
