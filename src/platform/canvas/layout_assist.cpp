/*
 * Turns raw drag values into snapped ones for a single gesture. Positions go through one axis
 * routine, run once for x and once for y, while rotation has its own path because angles wrap
 * around. Both paths remember the last raw value and what is currently held, so results depend on
 * earlier calls and updates must arrive in drag order.
 */
#include "platform/canvas/layout_assist.h"

#include <cmath>
#include <numbers>

namespace tandrel {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Shortest distance between two angles.
double angularDistance(double a, double b) {
    // 0.1 and 6.2 differ by 6.1, more than half a turn, so the result is 2π - 6.1, about 0.18.
    double d = std::fmod(std::abs(a - b), kTwoPi);
    return d > std::numbers::pi ? kTwoPi - d : d;
}

// The change from `from` to `to`, wrapped into (-π, π].
double angularDelta(double from, double to) {
    double d = std::fmod(to - from, kTwoPi);
    if (d > std::numbers::pi) {
        d -= kTwoPi;
    } else if (d <= -std::numbers::pi) {
        d += kTwoPi;
    }
    return d;
}

}  // namespace

LayoutAssist::LayoutAssist(const CanvasSettings::Objects& settings, const QPointF& canvasCentre)
    : settings_(settings), centre_(canvasCentre) {}

double LayoutAssist::normalizedAngle(double radians) {
    // fmod keeps the sign of its input, so negative angles need a full turn added: -π/2 becomes
    // 3π/2.
    double a = std::fmod(radians, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

double LayoutAssist::assistAxis(Axis& axis, double raw, double line) const {
    const double distance = std::abs(raw - line);
    // The product is negative only when the previous and current values lie on opposite sides of
    // the line. The first update has no previous value and cannot count as a crossing.
    const bool crossed = axis.last && (*axis.last - line) * (raw - line) < 0;
    // Recorded raw, even while held, so that the next crossing test compares real pointer movement
    // and not the snapped value.
    axis.last = raw;
    if (axis.held) {
        // With a snap of 4, a release of 10 and the line at 100, 103 catches, 109 still returns
        // 100 and 111 lets go.
        if (distance > settings_.positionRelease) {
            axis.held = false;
            return raw;
        }
        return line;
    }
    // A fast drag can jump over the line without ever landing within the snap distance.
    if (distance < settings_.positionSnap || (crossed && distance <= settings_.positionRelease)) {
        axis.held = true;
        return line;
    }
    return raw;
}

QPointF LayoutAssist::position(const QPointF& raw) {
    if (!settings_.layoutAssist) {
        return raw;
    }
    return {assistAxis(x_, raw.x(), centre_.x()), assistAxis(y_, raw.y(), centre_.y())};
}

double LayoutAssist::rotation(double raw) {
    const double angle = normalizedAngle(raw);
    // A step of zero or less also turns snapping off, which keeps the divisions by the step below
    // valid.
    if (!settings_.layoutAssist || settings_.rotationStep <= 0) {
        return angle;
    }
    const double step = settings_.rotationStep;
    std::optional<double> last = lastRotation_;
    lastRotation_ = angle;
    if (rotationHeld_) {
        if (angularDistance(angle, *rotationHeld_) > settings_.rotationRelease) {
            rotationHeld_.reset();
            return angle;
        }
        return *rotationHeld_;
    }
    const double nearest = normalizedAngle(std::round(angle / step) * step);
    if (angularDistance(angle, nearest) < settings_.rotationSnap) {
        rotationHeld_ = nearest;
        return nearest;
    }
    if (last) {
        // Did the angle pass a multiple of the step since the last update?
        const double from = *last;
        // Left unwrapped so that a pass through zero shows up: from 6.2 to 0.1 gives about 6.38,
        // and with a step of π/4 the floors are 7 and 8. Multiple 8 is a full turn, which
        // normalises to 0.
        const double to = from + angularDelta(from, angle);
        const double lowStep = std::floor(std::min(from, to) / step);
        const double highStep = std::floor(std::max(from, to) / step);
        if (lowStep != highStep) {
            const double crossed = normalizedAngle(highStep * step);
            if (angularDistance(angle, crossed) <= settings_.rotationRelease) {
                rotationHeld_ = crossed;
                return crossed;
            }
        }
    }
    return angle;
}

}  // namespace tandrel
