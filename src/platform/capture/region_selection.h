#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace tandrel {

// The rectangle a member is framing on one frozen screen, in that screen's image pixels: a drag
// outside it starts a new one, a drag inside moves it, a drag on a handle moves that edge or
// corner, and the arrow keys nudge it. It never leaves the screen.
class RegionSelection {
  public:
    enum class Part { None, Inside, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

    // reach: how far from an edge or corner (in image pixels) a press still takes it.
    RegionSelection(const QRect& bounds, int reach);

    QRect rect() const { return rect_; }
    bool isEmpty() const { return rect_.isEmpty(); }
    bool isPressed() const { return pressed_; }
    Part partAt(const QPoint& point) const;
    // The eight grips, each a square of reach × reach pixels centred on its point.
    QList<QRect> handles() const;

    void press(const QPoint& point);
    void drag(const QPoint& point);
    // Answers whether the press was a click (the pointer did not move while pressed).
    bool release(const QPoint& point);
    void select(const QRect& area);
    void clear();
    // Moves by (dx, dy), or with resize grows the right and bottom edges by it.
    void nudge(int dx, int dy, bool resize);

  private:
    QRect clampMove(QRect area) const;

    QRect bounds_;
    int reach_;
    QRect rect_;
    bool pressed_ = false;
    bool moved_ = false;
    Part grip_ = Part::None;
    QPoint pressPoint_;
    QRect pressRect_;
};

}  // namespace tandrel
