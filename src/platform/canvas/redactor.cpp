#include "platform/canvas/redactor.h"

#include <algorithm>
#include <cmath>

namespace tandrel {

bool Redactor::prepare(QImage& image) {
    switch (image.format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            break;
        default:
            image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                    : QImage::Format_RGB32);
    }
    return !image.isNull();
}

QRect Redactor::coveredPixels(const QRectF& area) {
    const QRectF box = area.normalized();
    const int left = int(std::floor(box.left()));
    const int top = int(std::floor(box.top()));
    const int right = int(std::ceil(box.right()));
    const int bottom = int(std::ceil(box.bottom()));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void Redactor::fill(QImage& image, const QRect& area, const QColor& color) {
    if (!prepare(image)) {
        return;
    }
    const QRect target = area.intersected(image.rect());
    QColor opaque = color;
    opaque.setAlpha(255);
    const QRgb value = opaque.rgba();
    for (int y = target.top(); y <= target.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + target.left(), line + target.right() + 1, value);
    }
}

void Redactor::pixelate(QImage& image, const QRect& area, int block) {
    if (!prepare(image)) {
        return;
    }
    block = std::max(block, kMinBlock);
    const QRect target = area.intersected(image.rect());
    // The grid starts at the area's own corner, so the blocks do not depend on what is clipped.
    for (int top = area.top(); top <= target.bottom(); top += block) {
        const int y0 = std::max(top, target.top());
        const int y1 = std::min(top + block - 1, target.bottom());
        if (y1 < y0) {
            continue;
        }
        for (int left = area.left(); left <= target.right(); left += block) {
            const int x0 = std::max(left, target.left());
            const int x1 = std::min(left + block - 1, target.right());
            if (x1 < x0) {
                continue;
            }
            quint64 a = 0, r = 0, g = 0, b = 0;
            for (int y = y0; y <= y1; ++y) {
                const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = x0; x <= x1; ++x) {
                    a += qAlpha(line[x]);
                    r += qRed(line[x]);
                    g += qGreen(line[x]);
                    b += qBlue(line[x]);
                }
            }
            const quint64 n = quint64(y1 - y0 + 1) * quint64(x1 - x0 + 1);
            // Rounded means; premultiplied values stay valid because each is a mean of valid ones.
            const QRgb mean = qRgba(int((r + n / 2) / n), int((g + n / 2) / n),
                                    int((b + n / 2) / n), int((a + n / 2) / n));
            for (int y = y0; y <= y1; ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                std::fill(line + x0, line + x1 + 1, mean);
            }
        }
    }
}

}  // namespace tandrel
