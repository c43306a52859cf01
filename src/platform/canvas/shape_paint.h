#pragma once

#include <QColor>
#include <Qt>

namespace tandrel {

// How a shape is stroked or filled.
struct ShapePaint {
    QColor color = QColor::fromRgba(0xFF000000);
    double strokeWidth = 5.0;
    bool filled = false;
    Qt::PenCapStyle cap = Qt::RoundCap;

    bool operator==(const ShapePaint&) const = default;
};

}  // namespace tandrel
