// Helper of box_crash_safety_test: opens the box in the folder it is given and saves one
// consistent state after another until it is killed. State n writes "counter" = n, an upload
// list of n % 7 records tagged n and a cached answer carrying n with a payload of varying size,
// in one burst of writes. Prints "loaded N" after the load and "saved N" after each save.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

#include "platform/storage_box.h"

using namespace tandrel;

namespace {

qint64 counterOf(const Json& contents) {
    auto it = contents.find("counter");
    return it != contents.end() && it->is_number_integer() ? it->get<qint64>() : 0;
}

void writeState(StorageBox& box, qint64 n, QRandomGenerator& random) {
    Json list = Json::array();
    for (int i = 0; i < n % 7; ++i) {
        list.push_back({{"tempId", std::to_string(n) + "-" + std::to_string(i)},
                        {"state", n}});
    }
    box.write(QStringLiteral("CAPTURE"), Json(list.dump()));
    const auto payloadSize = size_t(random.bounded(16 * 1024, 512 * 1024));
    box.write(QStringLiteral("profile"),
              Json{{"state", n}, {"payload", std::string(payloadSize, char('a' + n % 26))}});
    box.write(QStringLiteral("counter"), Json(n));
}

void say(const char* what, qint64 n) {
    std::printf("%s %lld\n", what, static_cast<long long>(n));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: box_burst_writer FOLDER\n");
        return 2;
    }
    StorageBox box(QStringLiteral("Tandrel.prod"), QString::fromLocal8Bit(argv[1]));
    box.load();
    qint64 n = counterOf(box.contents());
    say("loaded", n);
    QRandomGenerator random(quint32(QCoreApplication::applicationPid()));
    for (;;) {
        writeState(box, ++n, random);
        // Half the states go to disk by the box's own delayed save, half by an explicit one.
        if (random.bounded(2) == 0) {
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < 60) {
                app.processEvents(QEventLoop::WaitForMoreEvents, 10);
            }
        }
        if (!box.flush()) {
            return 1;
        }
        say("saved", n);
    }
}
