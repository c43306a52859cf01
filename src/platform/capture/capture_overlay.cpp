#include "platform/capture/capture_overlay.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace tandrel {

namespace {

constexpr int kGrabAttempts = 20;
constexpr int kGrabRetryMs = 50;
constexpr int kOutlineMargin = 40;  // logical pixels around an area that its outline may touch

}  // namespace

const QColor CaptureOverlay::kAccent = QColor(0x2D, 0x72, 0xCB);

CaptureOverlay::CaptureOverlay(const QImage& image, const QRect& desktop)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint),
      image_(image),
      scale_(desktop.width() > 0 ? qreal(image.width()) / desktop.width() : 1) {
    // Painted 1:1 in physical pixels whatever the scale factor.
    image_.setDevicePixelRatio(scale_);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setGeometry(desktop);
    // A monitor that goes away takes the picture's place on the desktop with it.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &CaptureOverlay::cancel);
}

CaptureOverlay::~CaptureOverlay() = default;

void CaptureOverlay::open(bool takeKeyboard, bool takePointer) {
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        // A Wayland client cannot place its windows: it asks for its monitor in full screen.
        create();
        if (QScreen* screen = QGuiApplication::screenAt(geometry().center())) {
            windowHandle()->setScreen(screen);
        }
        showFullScreen();
        return;
    }
    show();
    raise();
    activateWindow();
    if (takeKeyboard) {
        takeInput(kGrabAttempts, takePointer);
    }
}

void CaptureOverlay::takeInput(int attemptsLeft, bool takePointer) {
    // The overlay bypasses the window manager, so it is only reached by grabbing input; the
    // grab fails while another client holds one or before the window is mapped.
    QWindow* window = windowHandle();
    const bool grabbed = window && window->setKeyboardGrabEnabled(true) &&
                         (!takePointer || window->setMouseGrabEnabled(true));
    if (!grabbed && attemptsLeft > 1 && !done_) {
        QTimer::singleShot(kGrabRetryMs, this, [this, attemptsLeft, takePointer] {
            takeInput(attemptsLeft - 1, takePointer);
        });
    }
}

void CaptureOverlay::cancel() {
    choose(QRect());
}

void CaptureOverlay::choose(const QRect& area) {
    if (done_) {
        return;
    }
    done_ = true;
    if (QWindow* window = windowHandle()) {
        window->setKeyboardGrabEnabled(false);
        window->setMouseGrabEnabled(false);
    }
    hide();
    emit finished(area);
}

void CaptureOverlay::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!done_) {
        cancel();
    }
}

void CaptureOverlay::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(QPointF(0, 0), image_);
    decorate(painter);
}

void CaptureOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

QPoint CaptureOverlay::toImage(const QPointF& point) const {
    return QPoint(qRound(point.x() * scale_), qRound(point.y() * scale_));
}

QRectF CaptureOverlay::toLogical(const QRect& area) const {
    return QRectF(area.x() / scale_, area.y() / scale_, area.width() / scale_,
                  area.height() / scale_);
}

void CaptureOverlay::dimAround(QPainter& painter, const QRect& area) const {
    QRegion dimmed(rect());
    if (!area.isEmpty()) {
        dimmed -= toLogical(area).toAlignedRect();
    }
    painter.save();
    painter.setClipRegion(dimmed, Qt::IntersectClip);
    painter.fillRect(rect(), QColor(0, 0, 0, 90));
    painter.restore();
}

void CaptureOverlay::updateAround(const QRect& area) {
    if (!area.isEmpty()) {
        update(toLogical(area).toAlignedRect().adjusted(-kOutlineMargin, -kOutlineMargin,
                                                        kOutlineMargin, kOutlineMargin));
    }
}

}  // namespace tandrel
