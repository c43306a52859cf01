/*
 * Paints one list entry from its item roles: icon at the left, title in the upper half,
 * description in the lower half and an optional line along the bottom. sizeHint() and paint()
 * share kPadding, so the height asked for matches the space the two texts are given.
 */
#include "app/modules/main/widget/capture_type_delegate.h"

#include <QPainter>

namespace tandrel {

namespace {
constexpr int kPadding = 10;
constexpr int kIconSize = 24;
}  // namespace

void CaptureTypeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // Paired with restore() at the end, so pen and font changes do not leak into the next entry.
    painter->save();
    const QRect area = option.rect;
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        painter->fillRect(area, QColor(0xE8, 0xF0, 0xFB));
    }
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const QRect iconArea(area.left() + kPadding, area.center().y() - kIconSize / 2, kIconSize, kIconSize);
    icon.paint(painter, iconArea);
    const int textLeft = iconArea.right() + kPadding;
    // For a row 300 by 50 at the origin the icon spans x 10 to 33, textLeft is 43 and the text is
    // 246 wide. The title takes y 5 to 24 and the description, moved down by 20, y 25 to 44.
    const QRect textArea(textLeft, area.top() + kPadding / 2, area.right() - textLeft - kPadding,
                         area.height() / 2 - kPadding / 2);
    QFont title = option.font;
    title.setWeight(QFont::DemiBold);
    painter->setFont(title);
    painter->setPen(QColor(0x1F, 0x29, 0x37));
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignBottom, index.data(Qt::DisplayRole).toString());
    QFont small = option.font;
    // pixelSize() is -1 for a font set in points, so the lower limit of 10 applies then too; 14
    // gives 12.
    small.setPixelSize(std::max(10, option.font.pixelSize() - 2));
    painter->setFont(small);
    painter->setPen(QColor(0x52, 0x55, 0x5E));
    painter->drawText(textArea.translated(0, textArea.height()), Qt::AlignLeft | Qt::AlignTop,
                      index.data(kDescriptionRole).toString());
    if (index.data(kDividerRole).toBool()) {
        painter->setPen(QColor(0xE5, 0xE7, 0xEB));
        painter->drawLine(area.left() + kPadding, area.bottom(), area.right() - kPadding, area.bottom());
    }
    painter->restore();
}

QSize CaptureTypeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), 2 * option.fontMetrics.height() + 2 * kPadding);
}

}  // namespace tandrel
