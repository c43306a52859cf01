// Plays a recording with the media player and its video output filling a 1280 × 720 window,
// from start to end; prints "dropped <frames>" when the file has ended.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "platform/player/media_player.h"
#include "platform/player/video_output.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: playback_bench <recording>\n");
        return 2;
    }
    tandrel::MediaPlayer player;
    tandrel::VideoOutput output(&player);
    output.resize(1280, 720);
    output.show();
    int status = 0;
    QObject::connect(&player, &tandrel::MediaPlayer::endOfFile, &app, [&] {
        std::printf("dropped %lld\n", static_cast<long long>(player.droppedFrames()));
        app.quit();
    });
    QObject::connect(&player, &tandrel::MediaPlayer::errorOccurred, &app,
                     [&](const QString& message) {
                         std::fprintf(stderr, "%s\n", qPrintable(message));
                         status = 1;
                         app.quit();
                     });
    // A stuck player must not hold the benchmark forever.
    QTimer::singleShot(120000, &app, [&] {
        std::fprintf(stderr, "playback did not end\n");
        status = 1;
        app.quit();
    });
    player.open(QString::fromLocal8Bit(argv[1]));
    const int code = app.exec();
    return status != 0 ? status : code;
}
