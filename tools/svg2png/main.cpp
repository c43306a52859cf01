// Renders one SVG to a PNG: at twice its nominal size, for crisp icons on HiDPI screens, or at a
// given size in pixels (the longer side; the application icon in each size of the icon theme).
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: tandrel-svg2png input.svg output.png [size]\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QSize size = renderer.defaultSize().isEmpty() ? QSize(96, 96) : renderer.defaultSize() * 2;
    if (argc == 4) {
        bool ok = false;
        const int side = QByteArray(argv[3]).toInt(&ok);
        if (!ok || side < 1 || side > 4096) {
            std::fprintf(stderr, "size must be 1 to 4096 pixels, not %s\n", argv[3]);
            return 2;
        }
        size.scale(side, side, Qt::KeepAspectRatio);
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(QFileInfo(out).path());
    return image.save(out, "PNG") ? 0 : 1;
}
