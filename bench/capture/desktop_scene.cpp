/*
 * Paints a fake desktop over the whole virtual screen: wallpaper, six overlapping windows of text
 * and a photo. The constructor sets the widget's geometry, and paintEvent derives the layout from
 * the resulting width and height, so the picture scales with the screen. The random generator is
 * created with a fixed seed in each paint, so a repaint shows the same numbers and noise as the
 * one before.
 */
#include "desktop_scene.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>

namespace tandrel::bench {

DesktopScene::DesktopScene()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint) {
    setGeometry(QGuiApplication::primaryScreen()->virtualGeometry());
}

void DesktopScene::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient wallpaper(0, 0, width(), height());
    wallpaper.setColorAt(0, QColor(40, 60, 90));
    wallpaper.setColorAt(1, QColor(120, 160, 200));
    painter.fillRect(rect(), wallpaper);

    QRandomGenerator random(7);
    const int windowWidth = width() * 3 / 8;
    const int windowHeight = height() / 2;
    for (int i = 0; i < 6; ++i) {
        // On a 1920 × 1080 screen the sixth window starts at (1419, 660) and is 720 × 540, so it
        // runs past the right and bottom edges and is cut off there.
        const QRect window(width() / 40 + i * width() / 7, height() / 18 + i * height() / 9,
                           windowWidth, windowHeight);
        painter.fillRect(window, Qt::white);
        painter.fillRect(window.x(), window.y(), window.width(), 28, QColor(220, 220, 225));
        painter.setPen(Qt::black);
        for (int line = 0; 50 + line * 22 < window.height(); ++line) {
            painter.drawText(window.x() + 10, window.y() + 50 + line * 22,
                             QString("Line %1 of a document, lorem ipsum dolor sit amet %2")
                                 .arg(line)
                                 .arg(random.bounded(100000)));
        }
    }
    QImage photo(width() / 4, height() / 3, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            photo.setPixel(x, y,
                           qRgb((x * 255 / photo.width() + random.bounded(20)) % 256,
                                (y * 255 / photo.height() + random.bounded(20)) % 256,
                                128 + random.bounded(30)));
        }
    }
    painter.drawImage(width() * 2 / 3, height() * 5 / 9, photo);
}

}  // namespace tandrel::bench
