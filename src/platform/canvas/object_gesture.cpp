/*
 * Converts pointer positions of one drag into a new transform for the object. The transform and
 * pointer position at the start are kept, and each update computes its result from them, so
 * rounding does not build up between updates. Moves and rotations pass through the layout assist,
 * scaling does not.
 */
#include "platform/canvas/object_gesture.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace tandrel {

namespace {

constexpr double kMinScale = 0.05;
constexpr double kMaxScale = 40.0;

double angleOf(const QPointF& v) {
    return std::atan2(v.y(), v.x());
}

}  // namespace

// The object is read here and written on updates through a plain pointer, so it must be non-null
// and outlive the gesture.
ObjectGesture::ObjectGesture(CanvasObject* object, Kind kind, const QPointF& start,
                             const CanvasSettings::Objects& settings, const QPointF& canvasCentre)
    : object_(object),
      kind_(kind),
      start_(start),
      from_(object->objectTransform()),
      settings_(settings),
      assist_(settings, canvasCentre) {}

void ObjectGesture::update(const QPointF& scenePos) {
    CanvasObject::Transform next = from_;
    switch (kind_) {
        case Kind::Move:
            if (!settings_.movable) {
                return;
            }
            next.position = assist_.position(from_.position + (scenePos - start_));
            break;
        case Kind::Scale: {
            const double startDistance = QLineF(from_.position, start_).length();
            // A drag begun almost on the object's centre has no usable reference length for the
            // division below.
            if (!settings_.scalable || startDistance < 1e-3) {
                return;
            }
            const double factor = QLineF(from_.position, scenePos).length() / startDistance;
            next.scale = std::clamp(from_.scale * factor, kMinScale, kMaxScale);
            break;
        }
        case Kind::Rotate: {
            if (!settings_.rotatable) {
                return;
            }
            // The difference may span nearly a full turn when the drag passes ±π; the assist
            // normalises the sum.
            const double turned =
                angleOf(scenePos - from_.position) - angleOf(start_ - from_.position);
            next.rotation = assist_.rotation(from_.rotation + turned);
            break;
        }
    }
    object_->setObjectTransform(next);
}

}  // namespace tandrel
