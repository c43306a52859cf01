#pragma once

#include <QList>
#include <QRect>

#include "platform/canvas/redact_drawable.h"

namespace tandrel {

class DrawingCanvas;

// Lays redactions over areas of the background picture (found words): one ordinary mark per
// area, made as a member's drag makes it, so each undoes and redoes like any other.
class AreaRedaction {
  public:
    // Pixels added round each area, so the edges of letters are covered too.
    static constexpr int kMargin = 2;

    // `areas` are in the background picture's pixels. Answers how many marks were added.
    static int redact(DrawingCanvas& canvas, const QList<QRect>& areas, RedactDrawable::Kind kind);
};

}  // namespace tandrel
