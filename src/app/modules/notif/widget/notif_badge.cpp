#include "app/modules/notif/widget/notif_badge.h"

#include <QPainter>
#include <algorithm>

namespace tandrel {

namespace {
const QColor kBadgeColor = QColor::fromRgba(0xFFE53935);
constexpr int kHeight = 15;

QFont badgeFont(QFont font) {
    font.setPixelSize(9);
    font.setWeight(QFont::DemiBold);
    return font;
}
}  // namespace

NotifBadge::NotifBadge(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setCount(0);
}

QString NotifBadge::label(int count) {
    if (count <= 0) {
        return {};
    }
    return count >= 99 ? QStringLiteral("99+") : QString::number(count);
}

void NotifBadge::setCount(int count) {
    text_ = label(count);
    setAccessibleName(text_.isEmpty() ? QString() : text_ + QStringLiteral(" unread"));
    setVisible(!text_.isEmpty());
    resize(sizeHint());
    update();
}

QSize NotifBadge::sizeHint() const {
    const int textWidth = QFontMetrics(badgeFont(font())).horizontalAdvance(text_);
    return {std::max(kHeight, textWidth + 8), kHeight};
}

void NotifBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBadgeColor);
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.setPen(Qt::white);
    painter.setFont(badgeFont(font()));
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace tandrel
