#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <vector>

namespace tandrel {

// Destroys a part of a picture for good: nothing of what was there can be read back from the
// result. Works on 32-bit images in place; other formats are converted first.
class Redactor {
  public:
    // Pixelation never uses blocks smaller than this, in pixels of the picture.
    static constexpr int kMinBlock = 8;

    // Every pixel of `area` becomes `color` (made opaque).
    static void fill(QImage& image, const QRect& area, const QColor& color);
    // What the picture shows of `area` in blocks of at least `block` pixels (and kMinBlock) each
    // way, from its top-left corner; the remainder of a row or column widens its last block, and
    // an area smaller than one block is one block. Each becomes one colour, the mean of its pixels.
    static void pixelate(QImage& image, const QRect& area, int block);
    // The pixels a canvas rectangle covers, rounded outwards, so no partly covered pixel keeps
    // any of the original.
    static QRect coveredPixels(const QRectF& area);

  private:
    // One block's run of pixels along one axis, both ends included.
    struct Span {
        int first;
        int last;
    };

    static bool prepare(QImage& image);
    static std::vector<Span> spans(int first, int last, int block);
};

}  // namespace tandrel
