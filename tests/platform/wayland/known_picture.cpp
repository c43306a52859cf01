/*
 * Paints a pattern whose colours follow from the pixel coordinates, shows it in a window, and
 * reports where a captured image departs from it. The window rebuilds its picture on each resize
 * and painting only draws it, so a test compares a capture with the very image that was on screen.
 */
#include "known_picture.h"

#include <QPainter>

namespace tandrel::test {

QImage knownPicture(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Pixel (300, 257) gets red 300 & 255 = 44, green 1 and blue 37 + 71 = 108. A capture
            // shifted by one column or row therefore differs at once.
            row[x] = qRgb(x & 255, y & 255, ((x >> 8) * 37 + (y >> 8) * 71) & 255);
        }
    }
    return image;
}

KnownPictureWindow::KnownPictureWindow() {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle("known picture");
}

void KnownPictureWindow::resizeEvent(QResizeEvent*) {
    // Counted in device pixels: at a ratio of 2, a 960x540 window gets a 1920x1080 picture, which
    // the ratio set below keeps from being drawn scaled.
    picture_ = knownPicture(size() * devicePixelRatio());
    picture_.setDevicePixelRatio(devicePixelRatio());
}

void KnownPictureWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
}

QString firstDifference(const QImage& actual, const QImage& expected) {
    // Must come first, as the loops read both images at the same coordinates.
    if (actual.size() != expected.size()) {
        return QString("size %1x%2, expected %3x%4")
            .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height());
    }
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if ((a.pixel(x, y) & 0xffffff) != (e.pixel(x, y) & 0xffffff)) {
                return QString("pixel (%1, %2) is %3, expected %4")
                    .arg(x).arg(y)
                    .arg(QColor(a.pixel(x, y)).name(), QColor(e.pixel(x, y)).name());
            }
        }
    }
    return {};
}

}  // namespace tandrel::test
