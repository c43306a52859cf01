/*
 * Renders an SVG resource into a pixmap, recolours it through its alpha, and gathers such pixmaps
 * into a QIcon for the normal, active and disabled states.
 */
#include "app/modules/main/widget/image_edit/edit_icon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace tandrel {

const QColor EditIcon::kEnabled = QColor(Qt::white);
const QColor EditIcon::kDisabled = QColor::fromRgba(0xFF52555E);

QPixmap EditIcon::pixmap(const QString& name, const QColor& color, int size, qreal ratio) {
    // The pixmap is sized in device pixels but painted in logical ones: size 24 at ratio 2
    // allocates 48 × 48 pixels, still drawn through a 24 × 24 rectangle.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/images/edit/%1.svg").arg(name));
    // Artwork that cannot be loaded gives a fully transparent pixmap of the right size, not a null
    // one.
    if (!renderer.isValid()) {
        return pixmap;
    }
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, size, size));
    // The artwork's own colour does not matter: only its shape is kept.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(0, 0, size, size), color);
    return pixmap;
}

QIcon EditIcon::make(const QString& name) {
    QIcon icon;
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    for (int size : {24, 48}) {
        icon.addPixmap(pixmap(name, kEnabled, size, ratio), QIcon::Normal);
        icon.addPixmap(pixmap(name, kEnabled, size, ratio), QIcon::Active);
        icon.addPixmap(pixmap(name, kDisabled, size, ratio), QIcon::Disabled);
    }
    return icon;
}

}  // namespace tandrel
