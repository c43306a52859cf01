#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace tandrel {

// A colour from a text such as "#2d72cb" or "802D72CB": upper-cased, every "#" dropped, six
// characters get an opaque "FF" alpha in front, then read as hexadecimal ARGB.
class HexColor {
public:
    // nullopt when the text is not hexadecimal.
    static std::optional<QColor> parse(const QString& text);
    // The same, with a fallback colour for texts that don't parse.
    static QColor parseOr(const QString& text, const QColor& fallback);
};

}  // namespace tandrel
