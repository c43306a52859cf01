/*
 * Builds the tag in its constructor as a row of leading widget, shortened text and close button.
 * The close button only runs the callback; the chip doesn't remove itself, so that is up to the
 * owner.
 */
#include "app/core/widget/chip.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "app/core/utils/app_images.h"
#include "app/core/widget/elided_label.h"

namespace tandrel {

Chip::Chip(QWidget* leading, const QString& text, std::function<void()> onClose, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("chip"));
    setStyleSheet(QStringLiteral("#chip { background: #EEF2F7; border-radius: 14px; }"));
    setAccessibleName(text);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(leading ? 4 : 12, 4, 6, 4);
    row->setSpacing(6);
    if (leading) {
        row->addWidget(leading);
    }
    label_ = new ElidedLabel(text);
    label_->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 12px;"));
    // The label ignores its own width hint, so this minimum keeps the text readable: a text 120
    // wide reserves 122, and one of 400 reserves 300 and may be cut.
    label_->setMinimumWidth(qMin(label_->fontMetrics().horizontalAdvance(text) + 2, 300));
    row->addWidget(label_, 1);
    close_ = new QToolButton;
    close_->setAccessibleName(QStringLiteral("Remove ") + text);
    close_->setToolTip(close_->accessibleName());
    close_->setIcon(AppImages::icon(QStringLiteral(":/images/ic_close.svg")));
    close_->setIconSize(QSize(14, 14));
    close_->setAutoRaise(true);
    close_->setCursor(Qt::PointingHandCursor);
    connect(close_, &QToolButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose) {
            onClose();
        }
    });
    row->addWidget(close_);
}

// Asks for the full text, since the label's own text may be cut with an ellipsis.
QString Chip::text() const { return label_->fullText(); }

}  // namespace tandrel
