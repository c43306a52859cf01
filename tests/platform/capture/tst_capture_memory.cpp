// What a closed capture overlay leaves in the program's memory. Capture layers read the frozen
// frame on a worker thread, into that thread's heap; glibc, once large blocks have come and
// gone, serves frames from such heaps and keeps a freed block at a heap's top, where
// malloc_trim does not reach. Resident memory the allocator keeps is memory the member sees.
#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QScreen>
#include <QTest>

#include <malloc.h>

#include <memory>
#include <thread>

#include "platform/capture/capture_layer.h"
#include "platform/capture/capture_overlay.h"
#include "platform/capture/screen_capture.h"
#include "platform/process_status.h"

using tandrel::CaptureLayer;
using tandrel::CaptureMode;
using tandrel::CaptureOverlay;
using tandrel::ScreenCapture;
using tandrel::ScreenSnapshot;

namespace {

// Reads "the screen" as the real layers do: off the GUI thread, as the last block that
// thread's heap hands out.
class WorkerThreadLayer : public CaptureLayer {
  public:
    bool isAccessAllowed() const override { return true; }
    void requestAccess() override {}
    QCoro::Task<ScreenSnapshot> grab(bool) override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen->size() * screen->devicePixelRatio();
        ScreenSnapshot snapshot;
        std::thread reader([&] {
            snapshot.image = QImage(size, QImage::Format_RGB32);
            snapshot.image.fill(QColor(200, 120, 40));
        });
        reader.join();
        co_return snapshot;
    }
};

// Opens a region overlay on a frame read by that layer and closes it with Esc; false when
// the overlay did not come or the capture did not end.
bool openAndClose(const std::shared_ptr<CaptureLayer>& layer) {
    ScreenCapture capture(layer);
    auto task = capture.take(CaptureMode::Region);
    CaptureOverlay* overlay = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            const auto widgets = QApplication::topLevelWidgets();
            for (QWidget* widget : widgets) {
                if (auto* found = qobject_cast<CaptureOverlay*>(widget); found && found->isVisible()) {
                    overlay = found;
                }
            }
            return overlay != nullptr;
        },
        5000);
    if (!shown) {
        return false;
    }
    QTest::keyClick(overlay, Qt::Key_Escape);
    return QTest::qWaitFor([&] { return task.isReady(); }, 10000) && QCoro::waitFor(task).isNull();
}

}  // namespace

class CaptureMemoryTest : public QObject {
    Q_OBJECT

  private slots:
    void aClosedOverlayKeepsNoFrame() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer's allocator keeps freed blocks in quarantine");
#endif
        // glibc as a few large frames leave it: frames come from the heaps, and a heap's top
        // is handed back only beyond 64 MiB.
        QVERIFY(mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1);
        QVERIFY(mallopt(M_TRIM_THRESHOLD, 64 << 20) == 1);
        const auto layer = std::make_shared<WorkerThreadLayer>();
        // The first overlay makes what is made once.
        QVERIFY(openAndClose(layer));
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen->size() * screen->devicePixelRatio();
        const qint64 frameKib = qint64(size.width()) * size.height() * 4 / 1024;
        // The heap's resident share: the windows' pictures are shared memory with the X
        // server, given up on a schedule of their own.
        const qint64 before = tandrel::processStatusKib("RssAnon:");
        QVERIFY(before > 0);
        QVERIFY(openAndClose(layer));
        const qint64 grown = tandrel::processStatusKib("RssAnon:") - before;
        QVERIFY2(grown < frameKib / 4,
                 qPrintable(QStringLiteral("%1 KiB more once the overlay closed; a frame is %2 KiB")
                                .arg(grown)
                                .arg(frameKib)));
    }
};

QTEST_MAIN(CaptureMemoryTest)
#include "tst_capture_memory.moc"
