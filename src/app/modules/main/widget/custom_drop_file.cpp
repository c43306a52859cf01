/*
 * Draws the dotted drop area with its hint and runs the given callback when the button is clicked.
 * It handles no drag events itself; those are left to the widget around it.
 */
#include "app/modules/main/widget/custom_drop_file.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "app/core/utils/app_images.h"
#include "app/core/values/app_colors.h"

namespace tandrel {

CustomDropFile::CustomDropFile(std::function<void()> onSelect, QWidget* parent) : QWidget(parent) {
    setFixedHeight(80);
    setAccessibleName(QStringLiteral("Drop files here"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(12);

    auto* icon = new QLabel(this);
    icon->setPixmap(AppImages::icon(QStringLiteral(":/images/ic_upload.png")).pixmap(28, 28));
    icon->setAccessibleName(QStringLiteral("Upload icon"));
    layout->addWidget(icon);

    auto* text =
        new QLabel(QStringLiteral("Select a file or \u201CDrag and Drop\u201D here."), this);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: #52555E; font-size: 13px;"));
    // The stretch gives the text the spare width, so the button stays at the right edge.
    layout->addWidget(text, 1);

    selectButton_ = new QPushButton(QStringLiteral("Select File"), this);
    selectButton_->setAccessibleName(QStringLiteral("Select File"));
    selectButton_->setCursor(Qt::PointingHandCursor);
    selectButton_->setFixedHeight(32);
    selectButton_->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: #2D72CB; border: 1px solid #2D72CB;"
                       " border-radius: 4px; padding: 0 12px; font-weight: 600; }"
                       "QPushButton:hover { background: #EAF1FB; }"));
    // The callback is moved into the connection, which lives as long as the button and this widget
    // do. The test inside matters because calling an empty std::function throws.
    connect(selectButton_, &QPushButton::clicked, this, [onSelect = std::move(onSelect)] {
        if (onSelect) {
            onSelect();
        }
    });
    layout->addWidget(selectButton_);
}

void CustomDropFile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Leaves one pixel on each side for the outline. Half of the 1.2 wide pen, 0.6, falls outside
    // the path, so at 400 by 80 the right edge at 399 paints up to 399.6 and is not clipped.
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(area, 8, 8);
    // The fill goes first; painted after the outline, it would cover the pen's inner half.
    painter.fillPath(path, QColor::fromRgba(0xFFF1F6FD));
    QPen pen(AppColors::primary, 1.2, Qt::DotLine);
    painter.setPen(pen);
    painter.drawPath(path);
}

}  // namespace tandrel
