#include "app/modules/main/widget/fitted_image.h"

#include <QPainter>

namespace tandrel {

FittedImage::FittedImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void FittedImage::setImage(QImage image, const QString& missingText) {
    image_ = std::move(image);
    missingText_ = missingText;
    scaled_ = QImage();
    setAccessibleName(image_.isNull() ? missingText_ : QStringLiteral("Screenshot"));
    update();
}

QRect FittedImage::imageArea() const {
    if (image_.isNull()) {
        return {};
    }
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void FittedImage::resizeEvent(QResizeEvent*) {
    scaled_ = QImage();
}

void FittedImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF2, 0xF3, 0xF5));
    if (image_.isNull()) {
        painter.setPen(QColor(0x52, 0x55, 0x5E));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, missingText_);
        return;
    }
    const QRect area = imageArea();
    // Scaled once per size: repaints (notices, hover) then cost a plain copy.
    const qreal ratio = devicePixelRatioF();
    const QSize device = area.size() * ratio;
    if (scaled_.size() != device) {
        scaled_ = image_.size() == device
                      ? image_
                      : image_.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled_.setDevicePixelRatio(ratio);
    }
    painter.drawImage(area.topLeft(), scaled_);
}

}  // namespace tandrel
