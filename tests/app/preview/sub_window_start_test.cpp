// The program started as a sub-window: its start arguments choose the first screen, and bad
// start arguments give a clear message instead of a crash.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// Each data row starts the real program as a separate process with the arguments multi_window, an
// id and a launch text. The test then judges it from outside: by exit code, by what it prints
// about its first screen, and by its error text.
class SubWindowStartTest : public QObject {
    Q_OBJECT

  private slots:
    void startArgumentsChooseTheFirstScreen_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("launch");  // %1: an existing PNG
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("screen");  // empty: no window at all
        // An empty message means standard error is not looked at for that row.
        QTest::addColumn<QString>("message");
        QTest::newRow("empty launch text") << "3" << "" << 0 << "Recording preview" << "";
        QTest::newRow("capture") << "2" << R"({"imagePath":"%1","type":"CAPTURE"})" << 0
                                 << "Screenshot preview" << "";
        QTest::newRow("record") << "4" << R"({"recorderPath":"/tmp/r.mp4","type":"RECORD"})" << 0
                                << "Recording preview" << "";
        // Without a type the recording preview is chosen, even though an imagePath is given, and
        // no message is expected.
        QTest::newRow("no type") << "4" << R"({"imagePath":"%1"})" << 0 << "Recording preview" << "";
        QTest::newRow("imagePath not a text") << "2" << R"({"imagePath":42,"type":"CAPTURE"})" << 0
                                              << "Screenshot preview" << "";
        QTest::newRow("not json") << "5" << "{imagePath" << 0 << "Recording preview"
                                  << "the launch arguments are not JSON";
        QTest::newRow("not an object") << "5" << R"(["CAPTURE"])" << 0 << "Recording preview"
                                       << "the launch arguments are not a JSON object";
        // A bad id ends the program with code 2 before any window, unlike bad launch text, which
        // still opens the recording preview with code 0.
        QTest::newRow("id not a number") << "two" << "" << 2 << "" << "is not a number above 0";
        QTest::newRow("id of the main window") << "0" << "" << 2 << "" << "is not a number above 0";
    }
    void startArgumentsChooseTheFirstScreen() {
        QFETCH(QString, id);
        QFETCH(QString, launch);
        QFETCH(int, exitCode);
        QFETCH(QString, screen);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString png = dir.filePath("screenshoot-1.png");
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(png));

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TANDREL_BENCH_STARTUP", "200");  // report the first screen, then quit
        process.setProcessEnvironment(environment);
        // The arguments go to the process as a list, with no shell between, so the quotes in the
        // JSON arrive unchanged. arg() is called just for texts holding %1, because QString::arg
        // warns when there is no place marker to fill.
        process.start(QStringLiteral(TANDREL_BIN),
                      {"multi_window", id, launch.contains("%1") ? launch.arg(png) : launch});
        // This is also false when the program could not be started. The exit status is compared
        // before the code, since an exit code means nothing after a crash.
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        if (screen.isEmpty()) {
            QVERIFY(!out.contains("first-paint"));
        } else {
            // The line break is part of the match, so a longer screen name that merely begins with
            // the expected one does not pass.
            QVERIFY2(out.contains("first-screen " + screen + "\n"), qPrintable(out));
        }
        const QString err = QString::fromUtf8(process.readAllStandardError());
        if (!message.isEmpty()) {
            QVERIFY2(err.contains(message), qPrintable(err));
        }
        QVERIFY(QFile::exists(png));  // nothing is removed by merely looking
    }
};

QTEST_MAIN(SubWindowStartTest)
#include "sub_window_start_test.moc"
