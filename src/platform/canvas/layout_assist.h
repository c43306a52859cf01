#pragma once

#include <QPointF>
#include <optional>

#include "platform/canvas/canvas_settings.h"

namespace tandrel {

// Snapping while an object is moved or rotated: its centre sticks to the canvas's vertical and
// horizontal centre lines, its rotation to multiples of a step. A snap is caught when the value
// comes within the snap distance (or jumps across the line between two updates) and holds until
// the value is more than the release distance away. One instance serves one gesture.
class LayoutAssist {
  public:
    LayoutAssist(const CanvasSettings::Objects& settings, const QPointF& canvasCentre);

    QPointF position(const QPointF& raw);
    // Radians in, radians out (normalised to [0, 2π)).
    double rotation(double raw);

    bool holdsVerticalLine() const { return x_.held; }
    bool holdsHorizontalLine() const { return y_.held; }
    bool holdsRotation() const { return rotationHeld_.has_value(); }

    static double normalizedAngle(double radians);

  private:
    struct Axis {
        bool held = false;
        std::optional<double> last;
    };

    double assistAxis(Axis& axis, double raw, double line) const;

    CanvasSettings::Objects settings_;
    QPointF centre_;
    Axis x_;
    Axis y_;
    std::optional<double> lastRotation_;
    std::optional<double> rotationHeld_;
};

}  // namespace tandrel
