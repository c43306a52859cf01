/*
 * Paints a frameless window as a grid of flat blocks whose colours are computed from column and
 * row alone, so a checker can get the expected colour from the same static function without
 * reading the window.
 */
#include "known_scene.h"

#include <QPainter>

namespace tandrel::test {

KnownScene::KnownScene(const QRect& geometry) {
    setWindowTitle("Known test scene");
    setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    setGeometry(geometry);
}

QColor KnownScene::colorAt(int column, int row) {
    // The remainders wrap each channel into 0 to 255: column 5, row 2 gives (299 % 256, 182, 347 %
    // 256), that is (43, 182, 91).
    return QColor((column * 53 + row * 17) % 256, (row * 71 + 40) % 256, (column * 29 + row * 101) % 256);
}

void KnownScene::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int row = 0; row * kBlock < height(); ++row) {
        for (int column = 0; column * kBlock < width(); ++column) {
            painter.fillRect(QRect(column * kBlock, row * kBlock, kBlock, kBlock),
                             colorAt(column, row));
        }
    }
}

}  // namespace tandrel::test
