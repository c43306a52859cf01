/*
 * Overwrites pixels of an image in place, with one colour or with the mean colour of each block.
 * Both operations first bring the image into a 32-bit format, then clip the area to the picture,
 * so the loops can treat scan lines as QRgb arrays. Pixelation divides the clipped area into row
 * and column spans and handles each crossing of the two as one block.
 */
#include "platform/canvas/redactor.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tandrel {

// May change the format of the caller's image. Returns false for a null image, including one left
// null by a failed conversion.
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
    // Rounded outwards, so a partly covered pixel counts as covered. QRect corners are inclusive,
    // hence the -1: an extent from 1.2 to 3.5 becomes pixels 1 to 3.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void Redactor::fill(QImage& image, const QRect& area, const QColor& color) {
    if (!prepare(image)) {
        return;
    }
    // An area outside the picture gives an empty rectangle whose bottom lies above its top, so the
    // loop does not run.
    const QRect target = area.intersected(image.rect());
    QColor opaque = color;
    // With full alpha the same value is correct in both straight and premultiplied formats.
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
    // Smaller requests, including zero and negative ones, are raised here, which also keeps the
    // division in spans valid.
    block = std::max(block, kMinBlock);
    const QRect target = area.normalized().intersected(image.rect());
    if (target.isEmpty()) {
        return;
    }
    const std::vector<Span> rows = spans(target.top(), target.bottom(), block);
    const std::vector<Span> columns = spans(target.left(), target.right(), block);
    for (const Span& row : rows) {
        for (const Span& column : columns) {
            quint64 a = 0, r = 0, g = 0, b = 0;
            for (int y = row.first; y <= row.last; ++y) {
                const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = column.first; x <= column.last; ++x) {
                    a += qAlpha(line[x]);
                    r += qRed(line[x]);
                    g += qGreen(line[x]);
                    b += qBlue(line[x]);
                }
            }
            // Adding half the count before dividing rounds to nearest: a sum of 10 over 4 pixels
            // gives 12 / 4 = 3.
            const quint64 n =
                quint64(row.last - row.first + 1) * quint64(column.last - column.first + 1);
            // Rounded means; premultiplied values stay valid because each is a mean of valid ones.
            const QRgb mean = qRgba(int((r + n / 2) / n), int((g + n / 2) / n),
                                    int((b + n / 2) / n), int((a + n / 2) / n));
            // Written only after the whole block has been summed, so no mean includes already
            // replaced pixels.
            for (int y = row.first; y <= row.last; ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                std::fill(line + column.first, line + column.last + 1, mean);
            }
        }
    }
}

std::vector<Redactor::Span> Redactor::spans(int first, int last, int block) {
    // Laid over what is visible of the area, so that a block cut by the picture's edge is no
    // thinner than the others; the remainder joins the last block instead of standing alone,
    // where a block of one pixel would keep that pixel as it was.
    const int length = last - first + 1;
    // Both ends are inclusive. Pixels 0 to 24 with a block of 10 give two spans, 0-9 and 10-24; a
    // length below one block gives a single shorter span.
    const int count = std::max(1, length / block);
    std::vector<Span> result;
    result.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const int start = first + i * block;
        result.push_back({start, i + 1 == count ? last : start + block - 1});
    }
    return result;
}

}  // namespace tandrel
