/*
 * Converts between x pixels and playback milliseconds on a slider, and turns left-button drags
 * into dragMoved and dragEnded signals. Both conversions measure the travel of the handle's centre
 * through the current style at each call, so they follow a resize or a style change. The mouse
 * handlers replace QSlider's own and only report times; they do not set the slider's value
 * themselves.
 */
#include "app/modules/main/widget/record_preview/seek_slider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

namespace tandrel {

SeekSlider::SeekSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    // Until a maximum above 0 is set, mousePressEvent() ignores presses and no drag can begin.
    setRange(0, 0);
    setSingleStep(5000);
    setPageStep(5000);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Playback position"));
}

std::pair<double, double> SeekSlider::track() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option,
                                                 QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option,
                                                 QStyle::SC_SliderHandle, this);
    // The centre stays half a handle away from either end: a groove 200 wide at 0 with a handle 10
    // wide gives 5 to 195.
    const double half = handle.width() / 2.0;
    return {groove.left() + half, groove.left() + groove.width() - half};
}

double SeekSlider::timeAt(double x) const {
    const auto [from, to] = track();
    // A handle as wide as the groove leaves no travel, and the division below would be by zero.
    if (to <= from) {
        return 0.0;
    }
    // With a track of 5 to 195 and a maximum of 60000, x 100 gives 30000 and x 300 is held at
    // 60000.
    return std::clamp((x - from) / (to - from), 0.0, 1.0) * maximum();
}

double SeekSlider::pixelAt(double milliseconds) const {
    const auto [from, to] = track();
    if (maximum() <= 0) {
        return from;
    }
    return from + std::clamp(milliseconds / maximum(), 0.0, 1.0) * (to - from);
}

void SeekSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || maximum() <= 0) {
        event->ignore();
        return;
    }
    dragging_ = true;
    setSliderDown(true);
    // The press reports a time too, so a click without movement still sends dragMoved before
    // dragEnded.
    emit dragMoved(timeAt(event->position().x()));
    event->accept();
}

void SeekSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        event->ignore();
        return;
    }
    emit dragMoved(timeAt(event->position().x()));
    event->accept();
}

void SeekSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Cleared before dragEnded goes out, so a slot that asks isDragging() already gets false.
    dragging_ = false;
    setSliderDown(false);
    emit dragEnded(timeAt(event->position().x()));
    event->accept();
}

}  // namespace tandrel
