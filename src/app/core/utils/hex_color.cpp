/*
 * Reads colour texts as ARGB numbers: "#2d72cb" becomes "FF2D72CB", which is opaque.
 */
#include "app/core/utils/hex_color.h"

namespace tandrel {

std::optional<QColor> HexColor::parse(const QString& text) {
    QString hex = text.toUpper().remove(QLatin1Char('#'));
    if (hex.size() == 6) {
        hex.prepend(QLatin1String("FF"));
    }
    bool ok = false;
    const uint argb = hex.toUInt(&ok, 16);
    if (!ok || hex.isEmpty() || hex.size() > 8) {
        return std::nullopt;
    }
    // fromRgba keeps the alpha byte; the QColor constructor taking a QRgb would ignore it.
    return QColor::fromRgba(argb);
}

QColor HexColor::parseOr(const QString& text, const QColor& fallback) {
    return parse(text).value_or(fallback);
}

}  // namespace tandrel
