// A copy made in a screenshot preview outlives the preview: the main window owns it while it
// runs, and the desktop's clipboard manager keeps it after the main window quits. Another X
// client (xclip) reads it back.
#include <QBuffer>
#include <QClipboard>
#include <QColorSpace>
#include <QDeadlineTimer>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>

#include "app/core/helper/copy_handover.h"
#include "platform/multi_window.h"
#include "platform/picture_clipboard.h"

using namespace tandrel;

namespace {

QImage fixturePicture() {
    QImage image(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x % 256, y, (x * y) % 256));
        }
    }
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return {};
    }
    return path;
}

// The pixels alone: decoders disagree on colour space labels.
QImage pixelsOf(const QImage& image) {
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    pixels.setColorSpace(QColorSpace());
    return pixels;
}

// Runs a program while this process keeps answering the X server (it may own the clipboard).
QByteArray runAndRead(const QString& program, const QStringList& arguments, int* exitCode,
                      int timeoutMs = 60000) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) {
        *exitCode = -1;
        return {};
    }
    const QDeadlineTimer deadline(timeoutMs);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(2000);
        *exitCode = -2;
        return {};
    }
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
    return process.readAllStandardOutput();
}

QByteArray readClipboard(const QString& target) {
    int code = 0;
    const QByteArray out =
        runAndRead(QStringLiteral("xclip"),
                   {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                    target, QStringLiteral("-o")},
                   &code, 20000);
    return code == 0 ? out : QByteArray();
}

bool selectionOwned(const char* name) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    bool owned = false;
    if (atom) {
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        owned = owner && owner->owner != XCB_NONE;
        free(owner);
        free(atom);
    }
    xcb_disconnect(connection);
    return owned;
}

}  // namespace

class ClipboardTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    QProcess manager_;

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY2(!QStandardPaths::findExecutable("xclip").isEmpty(), "xclip is not installed");
        QVERIFY2(!selectionOwned("CLIPBOARD_MANAGER"), "a clipboard manager already runs");
    }

    void cleanupTestCase() {
        if (manager_.state() != QProcess::NotRunning) {
            manager_.terminate();
            if (!manager_.waitForFinished(5000)) {
                manager_.kill();
                manager_.waitForFinished(2000);
            }
        }
    }

    void copyOutlivesThePreview_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("sameBytes");
        // A screenshot is copied as its own PNG bytes; a crop (JPEG data under a ".png" name)
        // as a PNG of the same picture.
        QTest::newRow("png screenshot") << encoded(fixturePicture(), "PNG") << true;
        QTest::newRow("crop holding jpeg") << encoded(fixturePicture(), "JPEG") << false;
    }
    void copyOutlivesThePreview() {
        QFETCH(QByteArray, content);
        QFETCH(bool, sameBytes);
        static int made = 0;
        const QString picture =
            writeFile(dir_.filePath(QStringLiteral("Screenshot-%1.png").arg(++made)), content);
        QVERIFY(!picture.isEmpty());
        QImage expected;
        QVERIFY(expected.loadFromData(content));

        // This process is the main window; the preview is a process of its own.
        MultiWindow& windows = MultiWindow::instance();
        int copies = 0;
        windows.setMethodHandler([&copies](const MultiWindow::MethodCall& call, qint64) {
            QString problem;
            if (call.method != QLatin1String(CopyHandover::kMethod)) {
                return false;
            }
            if (CopyHandover::receive(call.arguments, &problem)) {
                ++copies;
            }
            return true;
        });
        windows.setExecutable(QStringLiteral(CLIPBOARD_PEER));
        QSignalSpy closed(&windows, &MultiWindow::windowClosed);
        Json launch = Json::object();
        launch["imagePath"] = toStd(picture);
        launch["type"] = std::string("CAPTURE");
        const qint64 id = windows.createWindow(QString::fromStdString(launch.dump()));
        QVERIFY(id > 0);
        windows.show(id);
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 60000);
        QCOMPARE(closed.at(0).at(0).toLongLong(), id);
        QCOMPARE(copies, 1);

        // The preview has ended; the picture is still there for any program.
        const QByteArray png = readClipboard(QStringLiteral("image/png"));
        QVERIFY(PictureClipboard::isPng(png));
        if (sameBytes) {
            QCOMPARE(png, content);
        }
        QImage pasted;
        QVERIFY(pasted.loadFromData(png, "PNG"));
        QCOMPARE(pixelsOf(pasted), pixelsOf(expected));
        const QByteArray uris = readClipboard(QStringLiteral("text/uri-list"));
        QCOMPARE(QString::fromUtf8(uris).trimmed(),
                 QUrl::fromLocalFile(QFileInfo(picture).absoluteFilePath()).toString());
        // The handover file is gone once read.
        QCOMPARE(QDir(QDir::tempPath()).entryList({QStringLiteral("tandrel-copy-*")}).size(), 0);
    }

    void receiveRefusesWhatIsNoPicture_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no picture named") << "none";
        QTest::newRow("not a text") << "number";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("text file") << "text";
        QTest::newRow("png signature only") << "signature";
    }
    void receiveRefusesWhatIsNoPicture() {
        QFETCH(QString, kind);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        Json arguments = Json::object();
        if (kind == QLatin1String("number")) {
            arguments["png"] = 5;
        } else if (kind == QLatin1String("missing")) {
            arguments["png"] = toStd(dir_.filePath(QStringLiteral("nothing.png")));
        } else if (kind == QLatin1String("text")) {
            arguments["png"] = toStd(writeFile(dir_.filePath("note.png"), "just words"));
        } else if (kind == QLatin1String("signature")) {
            arguments["png"] =
                toStd(writeFile(dir_.filePath("cut.png"), QByteArray("\x89PNG\r\n\x1a\n", 8)));
        }
        QString problem;
        QVERIFY(!CopyHandover::receive(arguments, &problem));
        QVERIFY(!problem.isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    // With a clipboard manager (xfce4-clipman owns CLIPBOARD_MANAGER), the copy outlives the
    // whole program. This manager never answers SAVE_TARGETS: it reads every target when the
    // clipboard changes hands and offers them again once the owner has gone, all but the first.
    void managerKeepsTheCopyAfterTheProgramQuits() {
        if (QStandardPaths::findExecutable("xfce4-clipman").isEmpty()) {
            QSKIP("xfce4-clipman is not installed (scripts/install-deps installs it)");
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Its history and settings stay in this test's folder.
        environment.insert("XDG_CACHE_HOME", dir_.filePath("cache"));
        environment.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
        manager_.setProcessEnvironment(environment);
        manager_.start(QStringLiteral("xfce4-clipman"), {});
        QVERIFY(manager_.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(selectionOwned("CLIPBOARD_MANAGER"), 20000);

        const QByteArray content = encoded(fixturePicture().mirrored(), "PNG");
        const QString picture = writeFile(dir_.filePath("Screenshot-kept.png"), content);
        int code = 0;
        runAndRead(QStringLiteral(CLIPBOARD_PEER), {QStringLiteral("main"), picture}, &code);
        QCOMPARE(code, 0);

        // The program and its preview are gone; the manager answers now.
        QCOMPARE(QString::fromUtf8(readClipboard(QStringLiteral("text/uri-list"))).trimmed(),
                 QUrl::fromLocalFile(picture).toString());
        const QByteArray png = readClipboard(QStringLiteral("image/png"));
        QCOMPARE(png, content);
    }
};

QTEST_MAIN(ClipboardTest)
#include "clipboard_test.moc"
