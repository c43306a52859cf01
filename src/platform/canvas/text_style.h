#pragma once

#include <QColor>

namespace tandrel {

// The look of a text object; the font size is in canvas units.
struct TextStyle {
    QColor color = QColor::fromRgba(0xFF000000);
    double fontSize = 14.0;
    int weight = 400;  // CSS-like: 400 regular, 700 bold

    bool operator==(const TextStyle&) const = default;
};

}  // namespace tandrel
