#pragma once

#include <QRectF>
#include <QSizeF>

namespace tandrel {

// The part of an image a crop keeps, in image pixels: always inside the image, never smaller
// than kMinSide, and held to an aspect ratio (width / height) when one is set.
class CropFrame {
  public:
    enum class Handle { None, Move, Left, Top, Right, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

    static constexpr double kMinSide = 8;

    explicit CropFrame(QSizeF bounds = {});

    QSizeF bounds() const { return bounds_; }
    QRectF rect() const { return rect_; }
    // The frame rounded to whole pixels, inside the image.
    QRect pixelRect() const;
    // 0 for a free frame.
    double ratio() const { return ratio_; }

    // The whole image again (free) or the largest centred frame of the ratio.
    void setRatio(double ratio);
    void setRect(const QRectF& rect);
    // Moves the frame by the offset, stopping at the image's edges.
    void moveBy(QPointF offset);
    // Moves the handle's edges to the point (image pixels); a corner keeps the opposite corner
    // in place, an edge keeps the opposite edge.
    void dragHandle(Handle handle, QPointF point);
    // Grows or shrinks the right and bottom edges by the amounts.
    void resizeBy(QPointF amount);

  private:
    void fitRatio();
    QRectF clamped(QRectF rect) const;

    QSizeF bounds_;
    QRectF rect_;
    double ratio_ = 0;
};

}  // namespace tandrel
