// trim_bench SOURCE TARGET FROM_SECONDS TO_SECONDS: the recording preview's trim, as "Save
// trimmed" runs it, timed by the caller.
#include <QCoreApplication>
#include <QTextStream>

#include <cmath>

#include "platform/media/video_trimmer.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream err(stderr);
    if (arguments.size() != 5) {
        err << "usage: trim_bench SOURCE TARGET FROM_SECONDS TO_SECONDS\n";
        return 2;
    }
    const auto micro = [](const QString& seconds) {
        return qint64(std::llround(seconds.toDouble() * 1e6));
    };
    tandrel::MediaJobControl control;
    try {
        tandrel::VideoTrimmer::trim(arguments[1], arguments[2],
                                    {micro(arguments[3]), micro(arguments[4])}, control);
    } catch (const tandrel::MediaJobError& error) {
        err << error.text() << '\n';
        return 1;
    }
    return 0;
}
