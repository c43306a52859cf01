// The capture preview in a sub-window of its own: crop and edit replace the image in any order
// and leave one file, a crop is a real PNG, bad images are told and never cropped, an upload
// the main window does not take (closed, signed out, hung) keeps the file and says where it is
// and a refused one is tried again on the next press, delete removes the file or says why it
// could not; the shown image is kept at the drawn size only and read again, sharp, when the window grows.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDir>
#include <QLocalServer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "app/modules/main/views/capture_preview_view.h"
#include "app/modules/main/views/image_edit_view.h"
#include "app/modules/main/widget/fitted_image.h"
#include "app/sub_window_app.h"
#include "platform/cropper/crop_canvas.h"
#include "platform/cropper/image_cropper.h"
#include "platform/multi_window.h"
#include "platform/multi_window_server.h"
#include "platform/router.h"

using namespace tandrel;

namespace {

// Draws a 640 by 360 picture with a white line in each twentieth column. The default name differs
// from the "Screenshot-" plus 13 digits that crop() expects, so a leftover source file can't pass
// for a crop's result.
QString writeScreenshot(const QString& folder, const QString& name = "screenshoot-1.png") {
    QImage image(640, 360, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x66, 0x99));
    for (int x = 0; x < 640; x += 20) {
        for (int y = 0; y < 360; ++y) {
            image.setPixelColor(x, y, Qt::white);
        }
    }
    const QString path = folder + "/" + name;
    image.save(path);
    return path;
}

// A sub-window showing the capture preview of `path`.
struct PreviewWindow {
    // The id 7 is the one the upload tests pass to server.expect() and find again in "onUpload 7".
    // start() has to run before the router is asked for its page, because that page is the one the
    // start opened. If it is some other page the cast leaves view null, which several tests check
    // first.
    explicit PreviewWindow(const Json& arguments)
        : app(SubWindowArguments{7, arguments, {}}) {
        app.start();
        app.window()->resize(1280, 720);
        view = qobject_cast<CapturePreviewView*>(Router::instance().currentPage());
    }
    explicit PreviewWindow(const QString& path)
        : PreviewWindow(Json{{"imagePath", path.toStdString()}, {"type", "CAPTURE"}}) {}

    SubWindowApp app;
    // Borrowed from the router; this struct doesn't delete it.
    CapturePreviewView* view = nullptr;
};

// Where the preview finds its main window, as a started preview does.
void introduce(const QString& server, const QByteArray& secret) {
    // Environment variables belong to the whole process, so these values outlast the test that
    // sets them until init() unsets both before the next one. The tests call this before they
    // build their PreviewWindow.
    qputenv(MultiWindow::kServerVariable, server.toUtf8());
    qputenv(MultiWindow::kSecretVariable, secret);
}

// Runs the button's press action instead of sending a mouse event, so the button needs an
// accessible interface with actions. A failed QVERIFY here leaves only this helper, not the test
// that called it.
void pressAccessibly(QToolButton* button) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Removing it fails for every user, root included.
const QString kUndeletable = QStringLiteral("/proc/self/status");

// Reads the folder afresh on each call and gives bare names without the folder, which is why
// callers compare with fileName() and not with a full path.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files);
}

// Makes one crop by keyboard and checks the file it leaves. A failed check returns from this
// helper alone, so a caller with more steps has to ask QTest::currentTestFailed() itself.
void crop(CapturePreviewView* view) {
    QTest::mouseClick(view->cropButton(), Qt::LeftButton);
    QVERIFY(view->cropper());
    CropCanvas* canvas = view->cropper()->canvas();
    canvas->setFocus();
    // Thirty rounds of both keys make the frame smaller in width and in height; the last check of
    // this helper depends on both.
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(canvas, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(canvas, Qt::Key_Up, Qt::ShiftModifier);
    }
    // Read before Return, because the cropper and its canvas are gone once the crop is accepted.
    const QSize expected = canvas->frame().pixelRect().size();
    QTest::keyClick(canvas, Qt::Key_Return);
    // The cropper closes some time after the key press. The new path is read only when it has
    // gone, or the old path could be picked up.
    QTRY_VERIFY(!view->cropper());
    const QString path = view->currentImagePath();
    QVERIFY(QRegularExpression("^Screenshot-\\d{13}\\.png$").match(QFileInfo(path).fileName()).hasMatch());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares the eight signature bytes, since a .png name alone proves nothing about the
    // content. The length is given so that the array is exactly those eight bytes.
    QCOMPARE(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QCOMPARE(QImage(path).size(), expected);
    // An untouched frame would give 640 by 360 and still pass the size comparison above, so this
    // proves that the keys really cut something off.
    QVERIFY(expected.width() < 640 && expected.height() < 360);
}

// Goes through the editor page and back. The render is started by a direct call, not by a button,
// and counts as finished when the preview's path changes.
void edit(CapturePreviewView* view) {
    QTest::mouseClick(view->editButton(), Qt::LeftButton);
    auto* editor = qobject_cast<ImageEditView*>(Router::instance().currentPage());
    QVERIFY(editor);
    QCOMPARE(editor->imagePath(), view->currentImagePath());
    // The editor loads its picture after it opens, so the render waits until there is a background
    // to draw on.
    QTRY_VERIFY_WITH_TIMEOUT(!editor->backgroundImage().isNull(), 10000);
    const QString before = view->currentImagePath();
    editor->renderAndDisplayImage();
    QTRY_VERIFY_WITH_TIMEOUT(view->currentImagePath() != before, 20000);
    // Checked once without waiting: by the time the path has changed, the preview must already be
    // the router's page again.
    QCOMPARE(Router::instance().currentPage(), view);
    QVERIFY(view->body()->hasImage());
}

}  // namespace

class CapturePreviewTest : public QObject {
    Q_OBJECT

  private slots:
    void shownImageFollowsTheSizeFromTheFile() {
        QTemporaryDir dir;
        // Left half red, right half blue: a copy scaled up from a small one would blur the edge.
        QImage source(1920, 1080, QImage::Format_RGB32);
        source.fill(Qt::red);
        for (int y = 0; y < 1080; ++y) {
            for (int x = 960; x < 1920; ++x) {
                source.setPixel(x, y, qRgb(0, 0, 255));
            }
        }
        const QString path = dir.filePath("big.png");
        QVERIFY(source.save(path));

        FittedImage body;
        // The path goes in beside the picture so that the widget can read the file again when it
        // needs more pixels than it kept.
        body.setImage(QImage(path), path);
        body.resize(480, 270);
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        // The kept copy is measured in device pixels: 480 by 270 at a ratio of 1, 960 by 540 at a
        // ratio of 2.
        QTRY_COMPARE(body.shownImage().size(), QSize(480, 270) * body.devicePixelRatioF());
        // The size of the source must still be reported in full although only a small copy is
        // held.
        QCOMPARE(body.sourceSize(), QSize(1920, 1080));

        body.resize(1280, 720);
        const QSize large = QSize(1280, 720) * body.devicePixelRatioF();
        QTRY_COMPARE(body.shownImage().size(), large);
        const QImage shown = body.shownImage();
        // At a ratio of 1 the middle is 640, which is where the source edge at 960 lands, and
        // columns 638 and 642 are sampled. Enlarging the 480 wide copy would stretch each pixel
        // over about 2.7 columns, so a smoothed edge could reach those samples; a fresh read keeps
        // them pure red and blue.
        const int middle = large.width() / 2;
        QCOMPARE(shown.pixelColor(middle - 2, 10), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(middle + 2, 10), QColor(Qt::blue));

        // With the file gone the kept copy is still drawn at any size.
        QVERIFY(QFile::remove(path));
        body.resize(800, 450);
        // A fixed wait, since no change is expected and there is nothing to poll for. It leaves
        // time for an attempted read of the missing file, after which the large copy must still be
        // there.
        QTest::qWait(400);
        QCOMPARE(body.shownImage().size(), large);
        QVERIFY(body.hasImage());
        QVERIFY(!body.grab().isNull());
    }

    void cropAndEditInAnyOrderLeaveOneFile_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("crop") << QStringList{"crop"};
        QTest::newRow("edit") << QStringList{"edit"};
        QTest::newRow("two crops") << QStringList{"crop", "crop"};
        QTest::newRow("edit then crop") << QStringList{"edit", "crop"};
        QTest::newRow("crop, edit, crop") << QStringList{"crop", "edit", "crop"};
    }
    void cropAndEditInAnyOrderLeaveOneFile() {
        QFETCH(QStringList, steps);
        QTemporaryDir dir;
        PreviewWindow window(writeScreenshot(dir.path()));
        QVERIFY(window.view);
        window.app.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.app.window()));
        for (const QString& step : steps) {
            QTest::qWait(3);  // distinct milliseconds, so distinct names
            if (step == "crop") {
                crop(window.view);
            } else {
                edit(window.view);
            }
            // A failed check inside crop() or edit() returns only from that helper. Without this
            // stop the loop would go on with a preview in an unknown state and bury the first
            // failure under later ones.
            if (QTest::currentTestFailed()) {
                return;
            }
            // Checked after each step, not just at the end. After "crop, edit" the folder may hold
            // the edit's file alone: neither the first screenshot nor the crop between them may
            // remain.
            QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(window.view->currentImagePath()).fileName()});
        }
    }

    void leavingTheCropperChangesNothing() {
        QTemporaryDir dir;
        const QString path = writeScreenshot(dir.path());
        PreviewWindow window(path);
        window.app.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.app.window()));
        QTest::mouseClick(window.view->cropButton(), Qt::LeftButton);
        QVERIFY(window.view->cropper());
        QTest::keyClick(window.view->cropper()->canvas(), Qt::Key_Escape);
        QTRY_VERIFY(!window.view->cropper());
        // Both the path and the file list must be as before, so Escape may neither write a new
        // file nor rename the old one.
        QCOMPARE(window.view->currentImagePath(), path);
        QCOMPARE(filesIn(dir.path()), QStringList{"screenshoot-1.png"});
    }

    void badImagesAreToldAndNeverCropped_data() {
        QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
        QTest::addColumn<bool>("pathIsText");
        QTest::newRow("never written") << QByteArray() << true;
        // The length is needed because the text holds zero bytes and would otherwise end after the
        // signature. The 18 bytes are 8 of signature, 4 of chunk length, 4 of chunk name and 2 of
        // the 13 header bytes, so the picture's size is cut off.
        QTest::newRow("truncated png") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18) << true;
        QTest::newRow("not an image") << QByteArray("hello, not a picture\n") << true;
        // The path is sent as the number 5, so the preview must cope with arguments of the wrong
        // type. The file is still written but the preview isn't told about it.
        QTest::newRow("imagePath not a text") << QByteArray("x") << false;
    }
    void badImagesAreToldAndNeverCropped() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, pathIsText);
        QTemporaryDir dir;
        const QString path = dir.filePath("screenshoot-2.png");
        if (!bytes.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // Taken before the window opens: empty for the "never written" row, one name for the
        // others. The same list at the end shows that the preview neither made nor removed a file.
        const QStringList before = filesIn(dir.path());
        PreviewWindow window(pathIsText ? Json{{"imagePath", path.toStdString()}, {"type", "CAPTURE"}}
                                        : Json{{"imagePath", 5}, {"type", "CAPTURE"}});
        QVERIFY(window.view);
        window.app.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.app.window()));
        QVERIFY(!window.view->body()->hasImage());
        QVERIFY(!window.view->body()->missingText().isEmpty());
        QTest::mouseClick(window.view->cropButton(), Qt::LeftButton);
        QVERIFY(!window.view->cropper());
        QCOMPARE(filesIn(dir.path()), before);
    }

    // QTest runs this before each test and each data row. It undoes introduce() and the short
    // deadline of the "hung" row, both of which are process-wide, and so makes "main window
    // closed" the starting state.
    void init() {
        qunsetenv(MultiWindow::kServerVariable);
        qunsetenv(MultiWindow::kSecretVariable);
        MultiWindow::instance().setCallDeadline(std::chrono::seconds(30));
    }

    // An Upload nobody takes keeps the file and the window, and says where the file is.
    void uploadNotTakenKeepsTheFile_data() {
        QTest::addColumn<QString>("mainWindow");
        QTest::addColumn<QString>("text");
        QTest::newRow("closed") << "closed" << "The main window is closed; your file stays at %1";
        QTest::newRow("signed out")
            << "signed out" << "The main window cannot upload now (sign in first); your file stays at %1";
        QTest::newRow("hung")
            << "hung" << "The main window did not answer; your file stays at %1. Press Upload to try again.";
    }
    void uploadNotTakenKeepsTheFile() {
        QFETCH(QString, mainWindow);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = writeScreenshot(dir.path());
        // Both servers are built for each row but at most one listens. The "closed" row starts
        // neither and leaves the variables unset.
        MultiWindowServer server;
        QLocalServer silent;
        if (mainWindow == "signed out") {
            QVERIFY(server.listen());
            server.expect(7, 0);
            // The window is expected and its call arrives, but the handler answers false, which
            // the preview must report differently from a closed main window.
            server.setCallHandler([](const QString&, const Json&, qint64) { return false; });
            introduce(server.serverName(), server.secret());
        } else if (mainWindow == "hung") {
            // A connection can be made here, but nothing reads from it or answers, so the call can
            // end only by its deadline.
            QVERIFY(silent.listen(dir.filePath("hung-main-window")));
            introduce(silent.fullServerName(), "secret");
            // With the 30 seconds set by init() the call would outlast the 10 second wait for the
            // status text below.
            MultiWindow::instance().setCallDeadline(std::chrono::milliseconds(300));
        }
        PreviewWindow window(path);
        window.app.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.app.window()));
        // Pressed through its accessible action, as assistive tools do.
        for (QToolButton* button : {window.view->uploadButton(), window.view->deleteButton(),
                                    window.view->editButton(), window.view->cropButton()}) {
            QVERIFY(!button->accessibleName().isEmpty());
        }
        pressAccessibly(window.view->uploadButton());
        QTRY_COMPARE_WITH_TIMEOUT(window.view->statusText(), text.arg(path), 10000);
        QVERIFY(QFile::exists(path));
        QVERIFY(window.app.window()->isVisible());
        // The button has to be usable again, or the user couldn't try a second time.
        QVERIFY(window.view->uploadButton()->isEnabled());
    }

    void failedDeleteKeepsTheWindow() {
        PreviewWindow window(kUndeletable);
        window.app.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.app.window()));
        pressAccessibly(window.view->deleteButton());
        // The system's own reason stands between the brackets and may vary, so only the text
        // before and after it is compared.
        QTRY_VERIFY(window.view->statusText().startsWith(QStringLiteral("Your file could not be deleted (")));
        QVERIFY(window.view->statusText().endsWith(QStringLiteral("; it stays at ") + kUndeletable));
        QVERIFY(window.app.window()->isVisible());
        QVERIFY(window.view->deleteButton()->isEnabled());
        QVERIFY(window.view->uploadButton()->isEnabled());
    }

    // A main window that refused the first try is asked again on the next press. Closes the
    // window, as the last test does.
    void uploadReachesAMainWindowThatWasNotReady() {
        QTemporaryDir dir;
        const QString path = writeScreenshot(dir.path());
        MultiWindowServer server;
        QVERIFY(server.listen());
        QStringList heard;
        server.setCallHandler([&heard](const QString& method, const Json& arguments, qint64 from) {
            // Keeps method, sender id and path as one line, so a single comparison checks all
            // three.
            heard << QStringLiteral("%1 %2 %3").arg(method).arg(from).arg(toQt(arguments.value("path", "")));
            return true;
        });
        introduce(server.serverName(), server.secret());
        PreviewWindow window(path);  // not expected yet: refused
        window.app.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.app.window()));
        pressAccessibly(window.view->uploadButton());
        // A main window that is running but doesn't expect this id gives the same message as one
        // that is closed.
        QTRY_COMPARE(window.view->statusText(), QStringLiteral("The main window is closed; your file stays at ") + path);

        // From here on id 7 is accepted. The preview isn't rebuilt, so the second press has to
        // reach the server from the same window.
        server.expect(7, 0);
        pressAccessibly(window.view->uploadButton());
        // Exactly one entry: the refused first press must not have reached the handler, nor may it
        // be sent again later.
        QTRY_COMPARE(heard, QStringList{QStringLiteral("onUpload 7 ") + path});
        QTRY_VERIFY(!window.app.window()->isVisible());
        // The message carries a path and not the bytes, so the file has to outlive the preview.
        QVERIFY(QFile::exists(path));
    }

    // Last: closing the window ends this process's event loop.
    void deleteAfterACropRemovesTheCrop() {
        QTemporaryDir dir;
        PreviewWindow window(writeScreenshot(dir.path()));
        window.app.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.app.window()));
        crop(window.view);
        QCOMPARE(filesIn(dir.path()).size(), 1);
        QTest::mouseClick(window.view->deleteButton(), Qt::LeftButton);
        // The folder becomes empty only if Delete removes the current path, the crop's, and not
        // the path the window was opened with.
        QTRY_VERIFY(filesIn(dir.path()).isEmpty());
        QTRY_VERIFY(!window.app.window()->isVisible());
    }
};

QTEST_MAIN(CapturePreviewTest)
#include "capture_preview_test.moc"
