#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QPainterPath>
#include <optional>
#include <vector>

namespace tandrel {

// The free-hand ink of a canvas: strokes drawn in order into one transparent layer, where an
// erase stroke clears the ink under it (and only the ink: background and objects stay). The
// layer sits at the scene origin, so its coordinates are scene coordinates.
class InkLayer : public QGraphicsItem {
  public:
    struct Stroke {
        QPainterPath path;
        QColor color;
        double width = 1.0;
        bool erase = false;

        QRectF bounds() const;
    };

    InkLayer();

    const std::vector<Stroke>& strokes() const { return strokes_; }
    void pushStroke(const Stroke& stroke);
    void popStroke();

    // The stroke being drawn: painted live, committed by whoever takes it.
    void beginStroke(const QPointF& point, const QColor& color, double width, bool erase);
    void extendStroke(const QPointF& point);
    std::optional<Stroke> takeStroke();
    bool isStroking() const { return current_.has_value(); }

    // Whether an erase stroke would clear any ink drawn so far.
    bool touchesInk(const Stroke& eraser) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

  private:
    static QPen penFor(const Stroke& stroke);
    static void drawStroke(QPainter* painter, const Stroke& stroke);
    QPainterPath currentPath() const;
    void recomputeBounds();
    void growBounds(const QRectF& rect);

    std::vector<Stroke> strokes_;
    std::optional<Stroke> current_;
    // The current stroke's smoothed path up to the midpoint of its last two points.
    QPainterPath settled_;
    std::vector<QPointF> points_;
    QRectF bounds_;
};

}  // namespace tandrel
