/*
 * Paints an image fitted to the widget from a copy scaled to device pixels. setImage() stores the
 * full image, the first paint scales and releases it, and later size changes stretch the old copy
 * until a timer has it rebuilt from the file. sourceSize_ outlives the full image and decides
 * whether there is an image at all.
 */
#include "app/modules/main/widget/fitted_image.h"

#include <QImageReader>
#include <QPainter>

namespace tandrel {

namespace {

constexpr int kSettleMs = 150;

}  // namespace

FittedImage::FittedImage(QWidget* parent) : QWidget(parent) {
    // Promises Qt that each paint covers the whole widget, which is why paintEvent() starts by
    // filling rect().
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] {
        rescaleFromSource();
        update();
    });
}

void FittedImage::setImage(QImage image, const QString& sourcePath, const QString& missingText) {
    // Has to be read before the move on the next line empties image.
    sourceSize_ = image.isNull() ? QSize() : image.size();
    source_ = std::move(image);
    sourcePath_ = sourcePath;
    missingText_ = missingText;
    shown_ = QImage();
    // Stops a rescale still pending for the previous image.
    settle_.stop();
    setAccessibleName(hasImage() ? QStringLiteral("Screenshot") : missingText_);
    update();
}

QRect FittedImage::imageArea() const {
    if (!hasImage()) {
        return {};
    }
    // A 1920 by 1080 image in an 800 by 600 widget becomes 800 by 450, placed at (0, 75). Smaller
    // images are enlarged too.
    const QSize fitted = sourceSize_.scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

QSize FittedImage::drawnSize() const { return imageArea().size() * devicePixelRatioF(); }

void FittedImage::rescaleFromSource() {
    const QSize device = drawnSize();
    if (device.isEmpty() || shown_.size() == device) {
        return;
    }
    QImage image;
    if (!source_.isNull()) {
        // Leaves source_ null, which frees the full image after scaling and sends later calls to
        // the file.
        image = std::move(source_);
    } else {
        QImageReader reader(sourcePath_);
        reader.setAutoTransform(true);
        if (!reader.read(&image) || image.size() != sourceSize_) {
            // The file went or changed under us: keep drawing what was shown.
            return;
        }
    }
    // device already has the right proportions, so the ratio is ignored to hit that size exactly;
    // paintEvent() compares the sizes for equality.
    shown_ = image.size() == device
                 ? std::move(image)
                 : image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // At a ratio of 1.5, 1200 device pixels then cover 800 widget pixels when drawn at a point.
    shown_.setDevicePixelRatio(devicePixelRatioF());
}

void FittedImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF2, 0xF3, 0xF5));
    if (!hasImage()) {
        painter.setPen(QColor(0x52, 0x55, 0x5E));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, missingText_);
        return;
    }
    const QRect area = imageArea();
    if (shown_.isNull() || !source_.isNull()) {
        rescaleFromSource();
    } else if (shown_.size() != drawnSize()) {
        // Each paint at a new size restarts the wait, so the file is not read at every step of a
        // resize.
        settle_.start();
    }
    if (shown_.size() == drawnSize()) {
        painter.drawImage(area.topLeft(), shown_);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, shown_);
    }
}

}  // namespace tandrel
