#include "app/modules/notif/widget/notif_row_delegate.h"

#include <QAbstractItemView>
#include <QPainter>

#include "app/core/utils/app_images.h"
#include "app/core/utils/hex_color.h"
#include "app/core/utils/remote_images.h"
#include "app/core/values/app_colors.h"
#include "app/core/widget/avatar.h"
#include "app/modules/notif/widget/notif_row_model.h"
#include "app/modules/notif/widget/span_text.h"

namespace tandrel {

namespace {

constexpr int kPadX = 16;
constexpr int kPadY = 12;
constexpr int kAvatar = 44;
constexpr int kGap = 12;
constexpr int kSpace = 8;
constexpr int kBoxPad = 8;
constexpr qreal kLineWidth = 1.5;
const QColor kSentence = QColor::fromRgba(0xFF52555E);
const QColor kName = QColor::fromRgba(0xFF1D1F43);
const QColor kGrey = QColor::fromRgba(0xFF9E9E9E);
const QColor kUnread = QColor::fromRgba(0x2162A2F7);
const QColor kLine = QColor::fromRgba(0xFFF2F2F2);
const QColor kBoxBorder = QColor::fromRgba(0xFFE3E5EA);

QFont sized(QFont font, int pixels, QFont::Weight weight = QFont::Normal) {
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

int lineHeight(const QFont& font) { return QFontMetrics(font).height(); }

SpanText sentence(const NotifRow& row, const QFont& base) {
    std::vector<SpanText::Span> spans;
    for (size_t i = 0; i < row.activity->content.title.spans.size(); ++i) {
        spans.push_back({row.activity->content.title.spans[i], i % 2 == 0});
    }
    return SpanText(std::move(spans), sized(base, 14), kSentence, AppColors::primary, 2);
}

SpanText plain(const QString& text, const QFont& base, const QColor& color) {
    return SpanText({{text, false}}, sized(base, 14), color, color, 3);
}

// The width rows are laid out for: the list's visible width.
int rowWidth(const QStyleOptionViewItem& option) {
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
        return view->viewport()->width();
    }
    return option.rect.width();
}

}  // namespace

NotifRowDelegate::NotifRowDelegate(RemoteImages* images, QObject* parent)
    : QStyledItemDelegate(parent), images_(images) {}

QSize NotifRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const auto* model = qobject_cast<const NotifRowModel*>(index.model());
    const int width = rowWidth(option);
    if (!model) {
        return {width, 0};
    }
    const NotifRow& row = model->row(index.row());
    if (row.measuredWidth != width) {
        row.measuredHeight = row.activity ? activityHeight(row, width, option.font)
                                          : chatHeight(row, width, option.font);
        row.measuredWidth = width;
    }
    return {width, row.measuredHeight};
}

int NotifRowDelegate::headerHeight(const NotifRow& row, const QFont& base) const {
    return row.dayHeader().isEmpty() ? 0 : kSpace + lineHeight(sized(base, 14, QFont::Medium)) + kSpace;
}

int NotifRowDelegate::chatHeight(const NotifRow& row, int width, const QFont& base) const {
    const int names = std::max(kAvatar, 2 * lineHeight(sized(base, 14, QFont::DemiBold)) + 4);
    const int message =
        row.text.isEmpty() ? 0 : kSpace + plain(row.text, base, kSentence).height(width - 2 * kPadX);
    return kPadY + names + message + kPadY + 2;
}

int NotifRowDelegate::activityHeight(const NotifRow& row, int width, const QFont& base) const {
    const int column = width - 2 * kPadX - kAvatar - kGap;
    int height = sentence(row, base).height(column);
    if (row.activity->content.message) {
        height += kSpace + kBoxPad +
                  plain(*row.activity->content.message, base, kSentence).height(column - 2 * kBoxPad) + kBoxPad;
    }
    height += kSpace + lineHeight(sized(base, 13));
    return headerHeight(row, base) + kPadY + std::max(kAvatar, height) + kPadY + 2;
}

void NotifRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const auto* model = qobject_cast<const NotifRowModel*>(index.model());
    if (!model) {
        return;
    }
    const NotifRow& row = model->row(index.row());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(option.font);
    if (!row.activity) {
        paintBackground(*painter, option.rect, row, option);
        paintChat(*painter, option.rect, row);
    } else {
        painter->setFont(option.font);
        const int header = headerHeight(row, option.font);
        if (header > 0) {
            const QRect band(option.rect.left(), option.rect.top(), option.rect.width(), header);
            painter->fillRect(band, AppColors::pageBackground);
            painter->setFont(sized(option.font, 14, QFont::Medium));
            painter->setPen(kSentence);
            painter->drawText(band.adjusted(kPadX, 0, -kPadX, 0), Qt::AlignVCenter | Qt::AlignLeft,
                              row.dayHeader());
        }
        const QRect body = option.rect.adjusted(0, header, 0, 0);
        paintBackground(*painter, body, row, option);
        paintActivity(*painter, body, row);
    }
    painter->restore();
}

void NotifRowDelegate::paintBackground(QPainter& painter, const QRect& area, const NotifRow& row,
                                       const QStyleOptionViewItem& option) const {
    painter.fillRect(area, Qt::white);
    if (!row.read) {
        painter.fillRect(area, kUnread);
    }
    if (option.state & QStyle::State_MouseOver) {
        painter.fillRect(area, AppColors::rippleHighlight);
    }
    painter.setPen(QPen(kLine, kLineWidth));
    painter.drawLine(QPointF(area.left(), area.bottom() - kLineWidth / 2 + 1),
                     QPointF(area.right() + 1, area.bottom() - kLineWidth / 2 + 1));
    if (option.state & QStyle::State_HasFocus) {
        painter.setPen(QPen(AppColors::primary, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(area).adjusted(1.5, 1.5, -1.5, -2.5));
    }
}

void NotifRowDelegate::paintAvatar(QPainter& painter, const QPoint& topLeft,
                                   const NotifRow& row) const {
    const Avatar::Mode mode = Avatar::modeFor(row.avatarUrl, row.avatarInitials);
    const int side = Avatar::diameter(mode, SIZE::MEDIUM);
    const QRect area(topLeft + QPoint((kAvatar - side) / 2, (kAvatar - side) / 2), QSize(side, side));
    QPixmap picture;
    if (mode == Avatar::Mode::Image) {
        picture = images_ ? images_->image(row.avatarUrl) : QPixmap();
    } else if (mode == Avatar::Mode::DefaultPicture) {
        picture = AppImages::pixmap(QStringLiteral(":/images/icon-default-user.png"));
    }
    Avatar::paint(painter, area, mode, SIZE::MEDIUM, picture,
                  HexColor::parseOr(row.avatarColor, AppColors::primary), row.avatarInitials);
}

void NotifRowDelegate::paintChat(QPainter& painter, const QRect& area, const NotifRow& row) const {
    const int top = area.top() + kPadY;
    const int left = area.left() + kPadX;
    const int right = area.right() + 1 - kPadX;
    paintAvatar(painter, QPoint(left, top), row);

    const QFont timeFont = sized(painter.font(), 13);
    const QFont nameFont = sized(painter.font(), 14, QFont::DemiBold);
    const QFont atFont = sized(painter.font(), 14);
    const int line = lineHeight(nameFont);
    const int textLeft = left + kAvatar + kGap;
    const int timeWidth = QFontMetrics(timeFont).horizontalAdvance(row.time);
    const int namesWidth = std::max(0, right - textLeft - (timeWidth > 0 ? timeWidth + kSpace : 0));
    const int namesTop = top + std::max(0, (kAvatar - 2 * line - 4) / 2);

    painter.setFont(timeFont);
    painter.setPen(kGrey);
    painter.drawText(QRect(right - timeWidth, namesTop, timeWidth, line),
                     Qt::AlignRight | Qt::AlignVCenter, row.time);

    painter.setFont(nameFont);
    painter.setPen(kName);
    painter.drawText(QRect(textLeft, namesTop, namesWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(nameFont).elidedText(row.author, Qt::ElideRight, namesWidth));

    const QString at = QStringLiteral("At ");
    const int atWidth = QFontMetrics(atFont).horizontalAdvance(at);
    const QRect second(textLeft, namesTop + line + 4, namesWidth, line);
    painter.setFont(atFont);
    painter.drawText(second, Qt::AlignLeft | Qt::AlignVCenter, at);
    painter.setFont(nameFont);
    painter.setPen(AppColors::primary);
    const int conversationWidth = std::max(0, namesWidth - atWidth);
    painter.drawText(second.adjusted(atWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(nameFont).elidedText(row.conversation, Qt::ElideRight,
                                                       conversationWidth));

    if (!row.text.isEmpty()) {
        const int namesBlock = std::max(kAvatar, 2 * line + 4);
        plain(row.text, painter.font(), kSentence)
            .paint(painter, QPointF(left, top + namesBlock + kSpace), right - left);
    }
}

void NotifRowDelegate::paintActivity(QPainter& painter, const QRect& area,
                                     const NotifRow& row) const {
    const int top = area.top() + kPadY;
    const int left = area.left() + kPadX;
    const int right = area.right() + 1 - kPadX;
    paintAvatar(painter, QPoint(left, top), row);

    const int columnLeft = left + kAvatar + kGap;
    const int column = right - columnLeft;
    const SpanText title = sentence(row, painter.font());
    title.paint(painter, QPointF(columnLeft, top), column);
    int y = top + title.height(column);
    if (row.activity->content.message) {
        const SpanText message = plain(*row.activity->content.message, painter.font(), kSentence);
        const int textHeight = message.height(column - 2 * kBoxPad);
        const QRectF box(columnLeft + 0.5, y + kSpace + 0.5, column - 1, textHeight + 2 * kBoxPad - 1);
        painter.setPen(QPen(kBoxBorder, 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 6, 6);
        message.paint(painter, QPointF(columnLeft + kBoxPad, y + kSpace + kBoxPad),
                      column - 2 * kBoxPad);
        y += kSpace + textHeight + 2 * kBoxPad;
    }
    const QFont timeFont = sized(painter.font(), 13);
    painter.setFont(timeFont);
    painter.setPen(kGrey);
    painter.drawText(QRect(columnLeft, y + kSpace, column, lineHeight(timeFont)),
                     Qt::AlignRight | Qt::AlignVCenter, row.time);
}

}  // namespace tandrel
