// A bare Qt Widgets window of 450 x 600: what any Qt program of that size costs at least.
#include <QApplication>
#include <QWidget>

#include "app/startup_probe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(450, 600);
    tandrel::StartupProbe::attachIfRequested(&window);
    window.show();
    return app.exec();
}
