/*
 * Loads pictures from files and recolours them on request. pixmap() does the reading, icon() wraps
 * it but leaves SVG to QIcon, and the tinted variants pass the result through paintedIn(). A file
 * that is missing or can't be read as a picture gives a null pixmap.
 */
#include "app/core/utils/app_images.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace tandrel {

namespace {

bool isSvg(const QString& path) { return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive); }

// SourceIn keeps each pixel's opacity and replaces its colour, so the shape stays and the old
// colours go. An invalid colour means no tint.
QPixmap paintedIn(QPixmap pixmap, const QColor& color) {
    if (!color.isValid() || pixmap.isNull()) {
        return pixmap;
    }
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    return pixmap;
}

}  // namespace

QPixmap AppImages::pixmap(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists()) {
        return {};
    }
    const QByteArray named = file.suffix().toLower().toLatin1();
    if (!named.isEmpty()) {
        QImageReader reader(path, named);
        // With detection off, only the format the suffix names is tried.
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull()) {
            return QPixmap::fromImage(std::move(image));
        }
    }
    // A member's file may carry the wrong suffix; only then let Qt look at the content.
    QImageReader sniffing(path);
    return QPixmap::fromImage(sniffing.read());
}

QIcon AppImages::icon(const QString& path) {
    // QIcon keeps the vector source and can draw it sharply at each size.
    if (isSvg(path)) {
        return QIcon(path);
    }
    const QPixmap image = pixmap(path);
    return image.isNull() ? QIcon() : QIcon(image);
}

QPixmap AppImages::tinted(const QString& path, int size, const QColor& color) {
    QPixmap image = icon(path).pixmap(size, size);
    // Icons only ever shrink to the size asked for; small artwork is scaled up to it.
    if (!image.isNull() && image.width() < size && image.height() < size) {
        // Keeps the proportions: 16 by 8 asked for at 32 becomes 32 by 16.
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return paintedIn(std::move(image), color);
}

QIcon AppImages::tintedIcon(const QString& path, const QColor& color) {
    const QPixmap image = paintedIn(pixmap(path), color);
    return image.isNull() ? QIcon() : QIcon(image);
}

}  // namespace tandrel
