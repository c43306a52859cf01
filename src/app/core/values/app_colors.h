/*
 * Holds the shared palette as inline constants, one object each for the whole program. Hex values
 * are ARGB with the alpha byte first, so 0xFF is opaque.
 */
#pragma once

#include <QColor>

namespace tandrel {

namespace AppColors {
inline const QColor primary = QColor::fromRgba(0xFF2D72CB);
inline const QColor pageBackground = QColor::fromRgba(0xFFFAFBFD);
inline const QColor elevatedContainer = QColor::fromRgba(0xFFFAFBFD);
// Grey at 50 % opacity: the raised container's shadow.
inline const QColor elevatedContainerColorOpacity = QColor(158, 158, 158, 128);
inline const QColor avatarBackground = QColor::fromRgba(0xFFF2F2F2);
// Alpha 03 of FF, about 1 %, makes this a barely visible tint.
inline const QColor rippleHighlight = QColor::fromRgba(0x0338686A);
inline const QColor textPrimary = QColor::fromRgba(0xFF1F2937);
inline const QColor textSecondary = QColor::fromRgba(0xFF6B7280);
inline const QColor border = QColor::fromRgba(0xFFE5E7EB);
}  // namespace AppColors

}  // namespace tandrel
