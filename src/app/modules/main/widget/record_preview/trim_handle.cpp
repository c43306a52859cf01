/*
 * Keeps a narrow bracket over the seek bar it is a child of, with its slider value as the time.
 * Whatever changes the value, mouse, keys or code, emits valueChanged, and place() then turns the
 * time into a position through the track's pixelAt(). Dragging goes the other way, from pointer to
 * time through timeAt(). place() also depends on the track's size and maximum, which are not
 * watched here, so it has to be called again when those change.
 */
#include "app/modules/main/widget/record_preview/trim_handle.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "app/core/values/app_colors.h"
#include "app/modules/main/widget/record_preview/seek_slider.h"

namespace tandrel {

namespace {

constexpr int kWidth = 12;

}  // namespace

TrimHandle::TrimHandle(Side side, SeekSlider* track)
    : QAbstractSlider(track), side_(side), track_(track) {
    setOrientation(Qt::Horizontal);
    setSingleStep(100);
    setPageStep(1000);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::SizeHorCursor);
    const QString name = side == Side::Start ? QStringLiteral("Trim start")
                                             : QStringLiteral("Trim end");
    setAccessibleName(name);
    setToolTip(side == Side::Start ? QStringLiteral("Trim start (I)")
                                   : QStringLiteral("Trim end (O)"));
    connect(this, &QAbstractSlider::valueChanged, this, &TrimHandle::place);
    // A new range that leaves the value alone emits no valueChanged, so it needs its own
    // connection.
    connect(this, &QAbstractSlider::rangeChanged, this, &TrimHandle::place);
}

QSize TrimHandle::sizeHint() const {
    return {kWidth, track_->height()};
}

void TrimHandle::place() {
    // With the time at pixel 100, the start's bracket covers 100 to 111 and the end's 88 to 99, so
    // the two do not overlap at equal times.
    const int centre = int(std::lround(track_->pixelAt(value())));
    // The start's bracket opens to the right of its time, the end's to the left.
    const int left = side_ == Side::Start ? centre : centre - kWidth;
    setGeometry(left, 0, kWidth, track_->height());
    // Puts the handle that moved last above any sibling it overlaps.
    raise();
}

void TrimHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = hasFocus() ? AppColors::primary.darker(140) : AppColors::primary;
    // The upright stands on the side that touches the time; the two feet below run 6 pixels from
    // it into the bracket.
    const int edge = side_ == Side::Start ? 0 : width() - 3;
    const int top = 4;
    const int bottom = height() - 4;
    painter.fillRect(QRect(edge, top, 3, bottom - top), colour);
    const int foot = side_ == Side::Start ? 3 : width() - 9;
    painter.fillRect(QRect(foot, top, 6, 3), colour);
    painter.fillRect(QRect(foot, bottom - 3, 6, 3), colour);
}

void TrimHandle::dragTo(const QPointF& position) {
    // The event's position is relative to the handle, which itself moves during the drag, so it is
    // turned into track coordinates before a time is read from it.
    const QPointF onTrack = mapTo(track_, position.toPoint());
    // setValue() holds the time within this handle's own range, so a drag beyond it stops at the
    // limit.
    setValue(int(std::lround(track_->timeAt(onTrack.x()))));
}

void TrimHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    dragging_ = true;
    // With the focus taken here, the arrow keys can adjust the time right after a drag, and
    // paintEvent() draws the bracket darker.
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void TrimHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        event->ignore();
        return;
    }
    dragTo(event->position());
    event->accept();
}

void TrimHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    dragging_ = false;
    dragTo(event->position());
    event->accept();
}

}  // namespace tandrel
