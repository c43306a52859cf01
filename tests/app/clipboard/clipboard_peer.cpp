// Both ends of a copy, each a process of its own:
//   clipboard_peer main <picture>   the main window: opens a preview of the picture in a new
//                                   process, takes its "onCopy", and quits once the preview has
//                                   closed (exit 0 when the copy arrived);
//   clipboard_peer multi_window <id> <json>   the screenshot preview: presses Copy, then closes.
#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/helper/copy_handover.h"
#include "app/modules/main/views/capture_preview_view.h"
#include "platform/multi_window.h"

using namespace tandrel;

namespace {

constexpr int kGiveUpMs = 60000;

int runPreview(qint64 id, const Json& launch) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new CapturePreviewView(launch, id, &window);
    layout->addWidget(view);
    MultiWindow::instance().attachSubWindow(id, &window);
    MultiWindow::instance().show(id);
    int code = 1;
    QObject::connect(view, &CapturePreviewView::copied, &window, [id, &code](bool done) {
        code = done ? 0 : 1;
        MultiWindow::instance().close(id);
    });
    QTimer::singleShot(0, view, [view] { view->copyButton()->click(); });
    QTimer::singleShot(kGiveUpMs, qApp, [] { QCoreApplication::exit(3); });
    const int loop = QApplication::exec();
    return loop != 0 ? loop : code;
}

int runMain(const QString& picture) {
    MultiWindow& windows = MultiWindow::instance();
    bool received = false;
    windows.setMethodHandler([&received](const MultiWindow::MethodCall& call, qint64) {
        QString problem;
        if (call.method != QLatin1String(CopyHandover::kMethod)) {
            return false;
        }
        received = CopyHandover::receive(call.arguments, &problem);
        return true;
    });
    windows.setExecutable(QCoreApplication::applicationFilePath());
    Json launch = Json::object();
    launch["imagePath"] = toStd(picture);
    launch["type"] = std::string("CAPTURE");
    const qint64 id = windows.createWindow(QString::fromStdString(launch.dump()));
    if (id < 0) {
        return 4;
    }
    windows.show(id);
    QObject::connect(&windows, &MultiWindow::windowClosed, qApp,
                     [&received] { QCoreApplication::exit(received ? 0 : 1); });
    QTimer::singleShot(kGiveUpMs, qApp, [] { QCoreApplication::exit(3); });
    // Returning ends the application, which is when the clipboard goes to the manager.
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args.at(1) == QLatin1String("multi_window")) {
        const Json launch = Json::parse(args.at(3).toStdString(), nullptr, false);
        return runPreview(args.at(2).toLongLong(), launch.is_object() ? launch : Json::object());
    }
    if (args.size() >= 3 && args.at(1) == QLatin1String("main")) {
        return runMain(args.at(2));
    }
    return 2;
}
