/*
 * Mirrors the shared upload activity onto the tray. Each change signal leads to refresh(), which
 * takes one summary of the counts, derives both tooltip and badge from it, and touches the tray
 * only where something differs.
 */
#include "app/tray_upload_status.h"

#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <algorithm>

namespace tandrel {

namespace {

constexpr int kIconSize = 64;

}  // namespace

// The badged icon is drawn once, from icon_, so icon_ must stay declared before badgedIcon_:
// members are initialised in the order of their declaration.
TrayUploadStatus::TrayUploadStatus(QSystemTrayIcon* tray, QIcon icon)
    : QObject(tray), tray_(tray), icon_(std::move(icon)), badgedIcon_(badged(icon_)) {
    connect(&UploadActivity::instance(), &UploadActivity::changed, this, &TrayUploadStatus::refresh);
    // Uploads or failures from before the connection show at once, without waiting for the next
    // change.
    refresh();
}

QString TrayUploadStatus::tooltipFor(const UploadActivity::Counts& counts) {
    if (!counts.working || counts.total <= 0) {
        return {};
    }
    // Counts the record being worked on: 2 done of 7 reads "3 of 7". With 7 done the minimum keeps
    // it at 7 rather than 8.
    const int current = std::min(counts.done + 1, counts.total);
    return QStringLiteral("Uploading %1 of %2 \u2014 %3 %")
        .arg(current)
        .arg(counts.total)
        .arg(std::clamp(counts.percent, 0, 100));
}

QIcon TrayUploadStatus::badged(const QIcon& icon) {
    QPixmap pixmap = icon.pixmap(kIconSize, kIconSize);
    // An icon without an image gives a null pixmap, which cannot be painted on; a transparent one
    // lets the badge still appear.
    if (pixmap.isNull()) {
        pixmap = QPixmap(kIconSize, kIconSize);
        pixmap.fill(Qt::transparent);
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Sized from the pixmap, as an icon may deliver a smaller one than asked for. At 64 pixels the
    // diameter is 28, the badge's corner lies at 36, 36 and the outline is 3 wide.
    const int diameter = pixmap.width() * 7 / 16;
    const QRect badge(pixmap.width() - diameter, pixmap.height() - diameter, diameter, diameter);
    painter.setPen(QPen(Qt::white, std::max(1, diameter / 8)));
    painter.setBrush(QColor(0xDC, 0x26, 0x26));
    painter.drawEllipse(badge.adjusted(1, 1, -1, -1));
    return QIcon(pixmap);
}

void TrayUploadStatus::refresh() {
    const UploadActivity::Counts counts = UploadActivity::instance().summary();
    const QString tooltip = tooltipFor(counts);
    if (tray_->toolTip() != tooltip) {
        tray_->setToolTip(tooltip);
    }
    const bool badge = counts.failed > 0;
    // The flag starts as false, so until a record fails the tray keeps the icon it came with.
    if (badge != showingBadge_) {
        showingBadge_ = badge;
        tray_->setIcon(badge ? badgedIcon_ : icon_);
    }
}

}  // namespace tandrel
