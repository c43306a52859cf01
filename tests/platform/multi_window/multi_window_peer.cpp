// Plays a sub-window for the facility's tests. Its launch arguments name what it does:
//   {"script": "report"}  reports its frame once shown, then waits to be closed;
//   {"script": "send"}    sends "slow", then reports how long it waited and how the call ended,
//                         and closes itself ("deadline_ms" sets its call deadline);
//   {"script": "idle"}    reports its process id and waits;
//   {"script": "silent"}  ends at once without ever connecting.
#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <unistd.h>

#include "platform/multi_window.h"

using namespace tandrel;

namespace {

QCoro::Task<> reportShown(QWidget* window) {
    while (!window->isVisible()) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    }
    const QRect frame = window->geometry();
    Json report = Json::object();
    report["left"] = frame.x();
    report["top"] = frame.y();
    report["width"] = frame.width();
    report["height"] = frame.height();
    report["pid"] = qint64(getpid());
    co_await MultiWindow::instance().invokeMethod(0, QStringLiteral("shown"), std::move(report));
}

const char* outcomeName(CallOutcome outcome) {
    switch (outcome) {
        case CallOutcome::handled:
            return "handled";
        case CallOutcome::unhandled:
            return "unhandled";
        case CallOutcome::timedOut:
            return "timedOut";
        case CallOutcome::unreachable:
            break;
    }
    return "unreachable";
}

QCoro::Task<> sendAndClose(qint64 id) {
    QElapsedTimer clock;
    clock.start();
    Json payload = std::string("payload");
    const CallOutcome outcome =
        co_await MultiWindow::instance().invokeMethod(0, QStringLiteral("slow"), std::move(payload));
    MultiWindow::instance().setCallDeadline(std::chrono::seconds(30));
    Json report = Json::object();
    report["ms"] = clock.elapsed();
    report["outcome"] = outcomeName(outcome);
    co_await MultiWindow::instance().invokeMethod(0, QStringLiteral("waited"), std::move(report));
    MultiWindow::instance().close(id);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || args.at(1) != "multi_window") {
        return 2;
    }
    const qint64 id = args.at(2).toLongLong();
    const Json launch = Json::parse(args.at(3).toStdString(), nullptr, false);
    const std::string script = launch.is_object() ? launch.value("script", "") : "";
    if (script == "silent") {
        return 0;
    }
    if (launch.is_object() && launch.contains("deadline_ms")) {
        MultiWindow::instance().setCallDeadline(
            std::chrono::milliseconds(launch["deadline_ms"].get<int>()));
    }
    QWidget window;
    MultiWindow::instance().attachSubWindow(id, &window);
    MultiWindow::instance().show(id);
    if (script == "report") {
        reportShown(&window);
    } else if (script == "send") {
        sendAndClose(id);
    } else if (script == "idle") {
        MultiWindow::instance().invokeMethod(0, "pid", Json{{"pid", qint64(getpid())}});
    }
    return app.exec();
}
