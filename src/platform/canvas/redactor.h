#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace tandrel {

// Destroys a part of a picture for good: nothing of what was there can be read back from the
// result. Works on 32-bit images in place; other formats are converted first.
class Redactor {
  public:
    // Pixelation never uses blocks smaller than this, in pixels of the picture.
    static constexpr int kMinBlock = 8;

    // Every pixel of `area` becomes `color` (made opaque).
    static void fill(QImage& image, const QRect& area, const QColor& color);
    // `area` in blocks of `block` pixels (at least kMinBlock) from its top-left corner; each
    // block becomes one colour, the mean of its pixels.
    static void pixelate(QImage& image, const QRect& area, int block);
    // The pixels a canvas rectangle covers, rounded outwards, so no partly covered pixel keeps
    // any of the original.
    static QRect coveredPixels(const QRectF& area);

  private:
    static bool prepare(QImage& image);
};

}  // namespace tandrel
