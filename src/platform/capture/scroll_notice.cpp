#include "platform/capture/scroll_notice.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace tandrel {

ScrollNotice::ScrollNotice()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint),
      label_(new QLabel(this)) {
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setAccessibleName(QStringLiteral("Scrolling capture"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 6, 6);
    layout->addWidget(label_);
    auto* stop = new QPushButton(QStringLiteral("Stop"), this);
    stop->setAccessibleName(QStringLiteral("Stop scrolling"));
    stop->setAccessibleDescription(QStringLiteral("Keeps what was taken so far"));
    layout->addWidget(stop);
    connect(stop, &QPushButton::clicked, this, &ScrollNotice::stopRequested);
    setStyleSheet(QStringLiteral("ScrollNotice { background: #202124; } QLabel { color: white; }"));
    setHeight(0);
}

QString ScrollNotice::text(int pixels) {
    return QStringLiteral("Scrolling… %1 px — Esc to stop")
        .arg(QLocale(QLocale::English).toString(pixels));
}

void ScrollNotice::setHeight(int pixels) {
    label_->setText(text(pixels));
    label_->setAccessibleName(label_->text());
}

QRect ScrollNotice::open(const QRect& area) {
    // Wide enough for a long figure, so that the window does not grow while it counts.
    label_->setText(text(9999999));
    adjustSize();
    setHeight(0);
    QScreen* screen = QGuiApplication::screenAt(area.center());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const QRect logical = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    // Qt keeps a monitor's top-left where the system puts it and scales only its size.
    const QRect monitor(logical.topLeft(), logical.size() * ratio);
    const QSize size = this->size() * ratio;
    const int x = std::clamp(area.center().x() - size.width() / 2, monitor.left(),
                             monitor.right() - size.width() + 1);
    QRect clear = area;
    int y = area.bottom() + 1;
    if (y + size.height() > monitor.bottom() + 1) {
        y = area.top() - size.height();
        if (y < monitor.top()) {
            // No room outside: the notice takes the area's first rows, which are not grabbed.
            y = area.top();
            clear.setTop(area.top() + size.height());
        }
    }
    const QPoint physical(x, y);
    move(logical.topLeft() + (physical - monitor.topLeft()) / ratio);
    show();
    raise();
    grabKeyboard();
    // The X server grants the grab only once the window is mapped: ask again then.
    QTimer::singleShot(100, this, [this] {
        if (isVisible()) {
            grabKeyboard();
        }
    });
    return clear;
}

void ScrollNotice::dismiss() {
    releaseKeyboard();
    hide();
}

void ScrollNotice::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit stopRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tandrel
