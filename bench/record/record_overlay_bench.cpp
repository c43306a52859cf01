// record_overlay_bench <path> <seconds>
// Records the whole screen of $DISPLAY into <path> through the screen recorder channel while the
// on-recording overlay covers the screen, as during a member's recording: see-through, with a
// free-hand stroke added every 100 ms.
#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

#include "app/bindings/initial_binding.h"
#include "app/core/values/app_constanst.h"
#include "app/data/data_layer.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "app/modules/on_recording/bindings/on_recording_binding.h"
#include "app/modules/on_recording/views/on_recording_view.h"
#include "flavors/build_config.h"
#include "platform/canvas/drawing_canvas.h"
#include "platform/storage_box.h"
#include "platform/window/window_manager.h"
#include "screenrecorder/screen_recorder_channel.h"

using namespace tandrel;

namespace {

constexpr int kStrokeEveryMs = 100;

bool succeeded(const MethodResult& result, const char* what) {
    if (result.isError()) {
        std::fprintf(stderr, "%s failed: %s %s\n", what, qPrintable(result.error().code),
                     qPrintable(result.error().message));
    }
    return result.isSuccess();
}

// A short wavy stroke somewhere on the canvas.
void addStroke(DrawingCanvas* canvas) {
    auto* random = QRandomGenerator::global();
    const QSizeF size = canvas->canvasSize();
    QPointF point(random->bounded(size.width() - 200), random->bounded(size.height() - 100));
    canvas->beginStroke(point);
    for (int i = 0; i < 8; ++i) {
        point += QPointF(25, i % 2 ? 12 : -12);
        canvas->extendStroke(point);
    }
    canvas->endStroke();
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir documents;
    qputenv("TANDREL_DOCUMENTS_DIR", documents.path().toUtf8());
    BuildConfig::instantiate(EnvConfig::fromSettings());
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: record_overlay_bench <path>|--draw-only <seconds>\n");
        return 2;
    }
    // Draws the same strokes without recording, for the reference recorder to film.
    const bool drawOnly = arguments[1] == QStringLiteral("--draw-only");
    StorageBox::setFolder(documents.path());
    InitialBinding::dependencies();
    OnRecordingBinding::dependencies();
    AppConstanst::size = QGuiApplication::primaryScreen()->availableSize();

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    WindowManager::instance().attach(&window);
    auto* overlay = new OnRecordingView;
    layout->addWidget(overlay);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 1;
    }

    ScreenRecorderChannel channel;
    if (!drawOnly && !succeeded(QCoro::waitFor(channel.invokeMethod("startRecordEntireScreen",
                                                       {{"path", arguments[1]}})),
                   "start")) {
        return 1;
    }
    // Where the countdown ends: the overlay grows over the screen and turns see-through.
    findController<RecorderController>()->setIsRecording(true);
    WindowManager::instance().setFullTransparency(true);
    overlay->toggleFreeStyleDraw();
    QTimer strokes;
    QObject::connect(&strokes, &QTimer::timeout, overlay, [overlay] { addStroke(overlay->canvas()); });
    strokes.start(kStrokeEveryMs);
    QTest::qWait(qMax(1, arguments[2].toInt()) * 1000);
    strokes.stop();
    const bool stopped =
        drawOnly || succeeded(QCoro::waitFor(channel.invokeMethod("stopRecordEntireScreen")), "stop");
    WindowManager::instance().attach(nullptr);
    return stopped ? 0 : 1;
}
