#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tandrel {

// One way to turn an image path (our artwork in resources, or a file of the member's) into
// pixmaps and icons. Images are read with the format their suffix names and content sniffing
// off: letting Qt guess loads every image plugin on the system on the first icon, a dozen
// libraries the window then waits for.
class AppImages {
public:
    // Null when the file is missing or unreadable in any format.
    static QPixmap pixmap(const QString& path);
    // SVGs stay scalable through the SVG icon engine; other formats become a pixmap icon.
    static QIcon icon(const QString& path);
    // The image fitted into size × size with every opaque pixel painted in `color` (kept as it
    // is when `color` is invalid).
    static QPixmap tinted(const QString& path, int size, const QColor& color);
    // The image at its own size, painted in `color`.
    static QIcon tintedIcon(const QString& path, const QColor& color);
};

}  // namespace tandrel
