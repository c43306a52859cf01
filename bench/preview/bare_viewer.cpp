// A bare Qt window of 1280 × 720 showing one PNG fitted into it: the least a viewer costs.
#include <QApplication>
#include <QLabel>
#include <QScreen>

#include "app/startup_probe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        return 2;
    }
    QLabel window;
    window.setAlignment(Qt::AlignCenter);
    window.setGeometry(0, 0, 1280, 720);
    window.move(QGuiApplication::primaryScreen()->availableGeometry().center() -
                window.rect().center());
    const QImage image(QString::fromLocal8Bit(argv[1]));
    window.setPixmap(QPixmap::fromImage(
        image.scaled(window.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    tandrel::StartupProbe::attachIfRequested(&window);
    window.show();
    return app.exec();
}
