#include "app/modules/main/widget/upload_progress_bar.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "app/core/values/app_colors.h"

namespace tandrel {

UploadProgressBar::UploadProgressBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(20);
    setMaximumWidth(400);
    setMinimumWidth(120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Upload progress"));
    setCountUpload(0.0);
}

QString UploadProgressBar::labelFor(double countUpload) {
    return QString::number(std::llround(countUpload)) + QLatin1Char('%');
}

double UploadProgressBar::fillFor(double countUpload) {
    const double fraction = countUpload / 100.0;
    if (fraction == 0.0 || !std::isfinite(fraction)) {
        return 0.0;
    }
    return QString::number(fraction, 'e', 0).toDouble();
}

void UploadProgressBar::setCountUpload(double countUpload) {
    fill_ = fillFor(countUpload);
    label_ = labelFor(countUpload);
    setAccessibleDescription(label_);
    update();
}

void UploadProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = area.height() / 2;
    QPainterPath track;
    track.addRoundedRect(area, radius, radius);
    painter.fillPath(track, QColor::fromRgba(0xFFE3ECF8));
    painter.save();
    painter.setClipPath(track);
    QRectF filled = area;
    filled.setWidth(area.width() * std::clamp(fill_, 0.0, 1.0));
    painter.fillRect(filled, AppColors::primary);
    painter.restore();
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(fill_ >= 0.5 ? Qt::white : AppColors::textPrimary);
    painter.drawText(area, Qt::AlignCenter, label_);
}

}  // namespace tandrel
