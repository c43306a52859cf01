#pragma once

#include <QColor>
#include <numbers>

#include "platform/canvas/shape_paint.h"
#include "platform/canvas/text_style.h"

namespace tandrel {

enum class FreeStyleMode { None, Draw, Erase };

enum class ShapeType { None, Line, Arrow, DoubleArrow, Rectangle, Oval };

// Marks over the picture: a multiplied highlighter box, redaction by a solid box or by
// pixelation, and numbered steps placed by clicks. They use the shape paint's colour and width.
enum class MarkTool { None, Highlight, RedactBox, Pixelate, Step };

// Everything a DrawingCanvas is created with.
struct CanvasSettings {
    struct Text {
        TextStyle style;
    };
    struct FreeStyle {
        FreeStyleMode mode = FreeStyleMode::None;
        QColor color = QColor::fromRgba(0xFF000000);
        double strokeWidth = 5.0;
    };
    struct Shapes {
        ShapeType shape = ShapeType::None;
        // After one shape has been drawn the shape tool returns to none.
        bool drawOnce = true;
        ShapePaint paint;
    };
    struct Marks {
        MarkTool tool = MarkTool::None;
    };
    struct Objects {
        bool movable = true;
        bool scalable = true;
        bool rotatable = true;
        // Layout assist: centre snapping to the canvas centre lines and rotation snapping to
        // multiples of `rotationStep`; each snap holds until the release distance is passed.
        bool layoutAssist = true;
        double positionSnap = 1.0;
        double positionRelease = 10.0;
        double rotationStep = std::numbers::pi / 4;
        double rotationSnap = std::numbers::pi / 80;
        double rotationRelease = std::numbers::pi / 16;
    };
    struct Zoom {
        bool enabled = true;
        double minScale = 1.0;
        double maxScale = 5.0;
    };

    Text text;
    FreeStyle freeStyle;
    Shapes shapes;
    Marks marks;
    Objects objects;
    Zoom zoom;
};

}  // namespace tandrel
