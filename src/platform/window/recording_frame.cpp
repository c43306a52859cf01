/*
 * Draws a solid border as a frameless window that lets input through and is larger than the framed
 * area by the border's width on each side. Each frame() call moves and shows the window, then cuts
 * its X shape to the same ring that painting fills.
 */
#include "platform/window/recording_frame.h"

#include <QPainter>
#include <QRegion>

#include "platform/window/x11_window_effects.h"

namespace tandrel {

namespace {

const QColor kFrameColor(0xE5, 0x39, 0x35);

}  // namespace

RecordingFrame::RecordingFrame(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                          Qt::X11BypassWindowManagerHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Recorded area"));
}

void RecordingFrame::frame(const QRect& area) {
    area_ = area;
    // An area of 100 x 50 at (10, 10) gives a window of 106 x 56 at (7, 7), leaving the area
    // itself uncovered.
    setGeometry(area.adjusted(-kWidth, -kWidth, kWidth, kWidth));
    show();
    raise();
    applyShape();
    update();
}

void RecordingFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyShape();
}

void RecordingFrame::applyShape() {
    QWindow* window = windowHandle();
    // Before the native window exists there is nothing to shape; showEvent() calls again once it
    // does.
    if (!window) {
        return;
    }
    const QRect outer = rect();
    // Shown only on the frame, even where nothing blends the see-through inside away.
    X11WindowEffects::setBoundingRegion(
        window, QRegion(outer) - QRegion(outer.adjusted(kWidth, kWidth, -kWidth, -kWidth)));
    X11WindowEffects::setPassThrough(window, true);
}

void RecordingFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Source mode overwrites pixels, so the transparent fill really clears them; blended, it would
    // change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    const QRect outer = rect();
    const QRegion ring =
        QRegion(outer) - QRegion(outer.adjusted(kWidth, kWidth, -kWidth, -kWidth));
    for (const QRect& part : ring) {
        painter.fillRect(part, kFrameColor);
    }
}

}  // namespace tandrel
