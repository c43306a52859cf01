#pragma once

#include <QColor>

#include "platform/canvas/span_drawable.h"

namespace tandrel {

class DrawingCanvas;

// A redaction: a solid box in one colour, or pixelation of whatever lies beneath it. On screen
// it shows a preview made from the background; in a rendered picture the canvas destroys the
// pixels under it (see applyTo), so nothing of the original is left there. It never rotates: the
// destroyed area is always the box the member sees.
class RedactDrawable : public SpanDrawable {
    Q_OBJECT
  public:
    enum class Kind { Box, Pixelate };

    // `blockSize`: the pixelation's block in canvas units (the picture's pixels never go below
    // Redactor::kMinBlock).
    RedactDrawable(Kind kind, const QColor& color, double blockSize, const DrawingCanvas* canvas,
                   QGraphicsItem* parent = nullptr);

    Kind kind() const { return kind_; }
    const QColor& color() const { return color_; }
    // The block in pixels of a picture with `pixelsPerUnit` pixels per canvas unit.
    int blockPixels(double pixelsPerUnit) const;
    // The pixels of a picture `scale` times the canvas size that this redaction covers.
    QRect coveredPixels(const QSizeF& scale) const;
    // Destroys those pixels of `image` (which is `scale` times the canvas size).
    void applyTo(QImage& image, const QSizeF& scale) const;

    QRectF contentRect() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

  protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

  private:
    Kind kind_;
    QColor color_;
    double blockSize_;
    const DrawingCanvas* canvas_;
};

}  // namespace tandrel
