/*
 * Replays the press, move and release of a shape drag for each area, with a redaction tool set
 * meanwhile and the former tool put back at the end.
 */
#include "platform/canvas/area_redaction.h"

#include "platform/canvas/drawing_canvas.h"

namespace tandrel {

int AreaRedaction::redact(DrawingCanvas& canvas, const QList<QRect>& areas,
                          RedactDrawable::Kind kind) {
    const QImage& picture = canvas.backgroundImage();
    if (picture.isNull() || canvas.canvasSize().isEmpty()) {
        return 0;
    }
    // Canvas units per picture pixel: a picture 500 pixels wide on a canvas of 1000 units gives 2.
    const double unitsX = canvas.canvasSize().width() / picture.width();
    const double unitsY = canvas.canvasSize().height() / picture.height();
    // The member's tools come back as they were.
    const MarkTool tool = canvas.markTool();
    const FreeStyleMode freeStyle = canvas.freeStyleMode();
    const ShapeType shape = canvas.shapeType();
    canvas.setMarkTool(kind == RedactDrawable::Kind::Pixelate ? MarkTool::Pixelate
                                                              : MarkTool::RedactBox);
    int added = 0;
    for (const QRect& area : areas) {
        const QRect padded =
            area.adjusted(-kMargin, -kMargin, kMargin, kMargin).intersected(picture.rect());
        // An area wholly outside the picture is empty once cut to it, and gets no mark.
        if (padded.isEmpty()) {
            continue;
        }
        const QPointF from(padded.left() * unitsX, padded.top() * unitsY);
        // QRect::right() is the last pixel inside, so 1 is added to reach the far edge: pixels 10
        // to 19 end at 20.
        const QPointF to((padded.right() + 1) * unitsX, (padded.bottom() + 1) * unitsY);
        const int before = static_cast<int>(canvas.drawables().size());
        canvas.beginShape(from);
        canvas.updateShape(to);
        canvas.endShape();
        added += static_cast<int>(canvas.drawables().size()) - before;
    }
    canvas.selectDrawable(nullptr);
    canvas.setMarkTool(tool);
    if (freeStyle != FreeStyleMode::None) {
        canvas.setFreeStyleMode(freeStyle);
    } else if (shape != ShapeType::None) {
        canvas.setShapeType(shape);
    }
    return added;
}

}  // namespace tandrel
