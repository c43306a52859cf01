/*
 * Centres a progress ring on a square that paints its own opaque background.
 */
#include "app/modules/main/widget/image_edit/busy_indicator.h"

#include <QGridLayout>
#include <QPainter>

#include "app/core/values/app_colors.h"
#include "app/core/widget/loading.h"

namespace tandrel {

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent) {
    setFixedSize(150, 150);
    setAccessibleName(QStringLiteral("Saving"));
    auto* ring = new ProgressRing(this, AppColors::primary, 5);
    ring->setFixedSize(56, 56);
    auto* layout = new QGridLayout(this);
    layout->addWidget(ring, 0, 0, Qt::AlignCenter);
    // A child hidden explicitly stays hidden when its parent is shown, so the box appears only
    // once its owner shows it.
    hide();
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

}  // namespace tandrel
