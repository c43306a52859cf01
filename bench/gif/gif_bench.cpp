// gif_bench SOURCE TARGET WIDTH FRAMES_PER_SECOND: the recording preview's GIF export, as
// "Export GIF" runs it, timed by the caller.
#include <QCoreApplication>
#include <QTextStream>

#include "platform/media/gif_exporter.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream err(stderr);
    if (arguments.size() != 5) {
        err << "usage: gif_bench SOURCE TARGET WIDTH FRAMES_PER_SECOND\n";
        return 2;
    }
    tandrel::GifExporter::Options options;
    options.width = arguments[3].toInt();
    options.framesPerSecond = arguments[4].toInt();
    tandrel::MediaJobControl control;
    try {
        tandrel::GifExporter::exportTo(arguments[1], arguments[2], options, control);
    } catch (const tandrel::MediaJobError& error) {
        err << error.text() << '\n';
        return 1;
    }
    return 0;
}
