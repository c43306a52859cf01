// The program itself: its command line, one running instance that later starts hand their
// requests to over the session bus, and refusals while a screenshot is being taken or a
// recording counts down to its start.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include "app/instant/instance_bus.h"
#include "platform/media/media_probe.h"
#include "app_session.h"
#include "standin_process.h"

using namespace tandrel;
using tandrel::test::AppSession;
using tandrel::test::StandinProcess;

namespace {

struct Run {
    // Stays at -1 for a run that timed out, crashed or could not start, so a comparison with 0, 1
    // or 2 fails for it.
    int exitCode = -1;
    QString out;
    QString err;
};

// Blocks until the program ends, so it suits starts that end by themselves: refusals, --help and
// requests handed to a running instance. A start that became the instance itself would sit here
// for the 30 seconds, be killed and come back as -1 with both texts empty.
Run runProgram(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(TANDREL_BIN), arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        // Waits for the killed process to be gone before the QProcess is destroyed.
        process.waitForFinished();
        return {};
    }
    // After a crash exitCode() means nothing, so the exit status is asked first.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Asks the bus daemon whether some process owns the name. It cannot tell which process that is, so
// a program left over from an earlier test would count too; end() waits for the name to go for
// that reason.
bool instanceRunning() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QString::fromLatin1(InstanceBus::kService));
}

// A window over the whole screen among the root's children: the region overlay.
bool fullScreenWindowMapped() {
    // The geometry is looked for as text in what xwininfo prints for the root's children. On a
    // 1920 by 1080 screen the text is "1920x1080+0+0", which a window matches when it has the
    // screen's size and starts at its corner. No output within the 5 seconds reads as no such
    // window.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QProcess tree;
    tree.start("xwininfo", {"-root", "-children"});
    tree.waitForFinished(5000);
    return QString::fromUtf8(tree.readAllStandardOutput())
        .contains(QStringLiteral("%1x%2+0+0").arg(screen.width()).arg(screen.height()));
}

// Gives bare file names, and an empty list while the folder does not exist yet. The folder's odd
// spelling is part of the path the tests compare, so it must stay in step with the program.
QStringList screenshots(const QString& documents) {
    return QDir(documents + "/tandrel/screenshoot").entryList({"*.png"}, QDir::Files);
}

}  // namespace

class InstantProgramTest : public QObject {
    Q_OBJECT

  private:
    // The program started first, for a member signed in to the stand-in, owning the bus name.
    static void startSignedIn(StandinProcess& standin, QProcess& first) {
        // A QVERIFY that fails in here returns from this helper but not from the test that called
        // it, which is why callers ask currentTestFailed() next. The box and the token are filled
        // before the start, because the program is to come up already signed in.
        const QByteArray token = standin.signIn();
        QVERIFY(!token.isEmpty());
        StorageBox& box = StorageBox::open();
        box.write("initialPage", "INITIALPAGE.AUTHORIZED");
        box.write("user", Json{{"id", "usr-0001"}, {"email", StandinProcess::kDemoEmail}});
        box.write("workspace", Json{{"id", "org-0001"}, {"name", "Tandrel"}});
        // The program is another process and cannot see what this one holds in memory, so the box
        // has to be written out before the start.
        QVERIFY(box.flush());
        QVERIFY(AppSession::storeToken(token));

        // The program's output goes straight to the test's own output, so nothing can be read from
        // `first` later.
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(QStringLiteral(TANDREL_BIN), {});
        QVERIFY(first.waitForStarted());
        // A started process does not own the bus name yet. A second start made before that would
        // find nobody to hand its request to and would become the instance itself.
        QTRY_VERIFY_WITH_TIMEOUT(instanceRunning(), 30000);
    }

    // Asks with SIGTERM first and kills after 10 seconds. The wait for the bus name at the end
    // keeps the next test's starts from finding this instance.
    static void end(QProcess& first) {
        first.terminate();
        if (!first.waitForFinished(10000)) {
            first.kill();
            first.waitForFinished();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!instanceRunning(), 10000);
    }

  private slots:
    // Each row gives the arguments and a part of the message expected on standard error.
    void badCommandLinesExitWith2_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "Unknown option 'frobnicate'";
        QTest::newRow("bad delay") << QStringList{"capture", "region", "--delay", "abc"}
                                   << "Bad value 'abc' for --delay: not a number";
        QTest::newRow("unknown target") << QStringList{"record", "desk"}
                                        << "Unknown record target 'desk'";
    }

    void badCommandLinesExitWith2() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run run = runProgram(arguments);
        // Exit code 2 stands for a command line that cannot be read; a request the running program
        // refuses ends with 1 in the tests below.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.err.contains("--help"));
        QVERIFY(!instanceRunning());
    }

    void versionAndHelpExit0() {
        const Run version = runProgram({"--version"});
        QCOMPARE(version.exitCode, 0);
        // The two literals are joined at compile time, so TANDREL_VERSION has to be a string
        // literal. trimmed() takes off the line end.
        QCOMPARE(version.out.trimmed(), QStringLiteral("Tandrel " TANDREL_VERSION));
        const Run help = runProgram({"--help"});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains("capture region|window|screen"));
    }

    void aSecondStartHandsItsRequestOverAndExits() {
        StandinProcess standin;
        QVERIFY2(standin.isReady(), qPrintable(standin.errorString()));
        AppSession session(standin.origin());
        QProcess first;
        startSignedIn(standin, first);
        if (QTest::currentTestFailed()) {
            return;
        }

        // A plain start finds the running program after connecting to the display, and leaves
        // the window to it.
        const Run plain = runProgram({});
        QVERIFY2(plain.exitCode == 0, qPrintable(plain.err));
        QCOMPARE(first.state(), QProcess::Running);

        // Exit code 0 says that the request was taken, not that the picture exists, so the file is
        // polled for below.
        const Run second = runProgram({"capture", "screen", "--upload"});
        QVERIFY2(second.exitCode == 0, qPrintable(second.err));
        QTRY_COMPARE_WITH_TIMEOUT(screenshots(session.documents()).size(), 1, 20000);
        const QString shot = session.documents() + "/tandrel/screenshoot/" +
                             screenshots(session.documents()).first();
        // The file can be listed before all its bytes are there. The macro loads the image anew on
        // each try, and an image that cannot be read yet has size 0 by 0.
        QTRY_COMPARE_WITH_TIMEOUT(QImage(shot).size(),
                                  QGuiApplication::primaryScreen()->geometry().size(), 10000);
        QCOMPARE(first.state(), QProcess::Running);

        // While the region overlay is open, another screenshot is refused, not stacked.
        QCOMPARE(runProgram({"capture", "region"}).exitCode, 0);
        // Sent as soon as the region request was accepted, without waiting for the overlay to
        // appear: the refusal has to hold from the moment the first request is taken.
        const Run refused = runProgram({"capture", "screen"});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains("A screenshot is already being taken"), qPrintable(refused.err));
        QTRY_VERIFY_WITH_TIMEOUT(fullScreenWindowMapped(), 10000);
        // The overlay belongs to another process, so QTest::keyClick cannot reach it; xdotool
        // sends the key through the X server.
        QProcess::execute("xdotool", {"key", "Escape"});
        QTRY_VERIFY_WITH_TIMEOUT(!fullScreenWindowMapped(), 10000);
        // Still the one file from the first request: the refused screenshot and the cancelled
        // region added none.
        QCOMPARE(screenshots(session.documents()).size(), 1);

        end(first);
    }

    // A recording asked for while the last one still counts down to its start does nothing,
    // and says so: exit 1 with the reason.
    void aRefusedRecordingExitsWith1() {
        StandinProcess standin;
        QVERIFY2(standin.isReady(), qPrintable(standin.errorString()));
        AppSession session(standin.origin());
        QProcess first;
        startSignedIn(standin, first);
        if (QTest::currentTestFailed()) {
            return;
        }
        const Run started = runProgram({"record", "screen"});
        QVERIFY2(started.exitCode == 0, qPrintable(started.err));
        // Has to arrive while the first recording's countdown is still going, so nothing is waited
        // for between the two starts.
        const Run again = runProgram({"record", "screen"});
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.err.contains("A recording is about to start."), qPrintable(again.err));
        QCOMPARE(first.state(), QProcess::Running);
        // Ending the program stops what it started.
        end(first);
    }

    // A logout or a shutdown (SIGTERM) while a recording runs: the program stops it as its
    // Stop does before it ends, so the file is complete at its path and nothing hidden stays.
    void terminationFinishesTheRecording() {
        StandinProcess standin;
        QVERIFY2(standin.isReady(), qPrintable(standin.errorString()));
        AppSession session(standin.origin());
        QProcess first;
        startSignedIn(standin, first);
        if (QTest::currentTestFailed()) {
            return;
        }
        const Run started = runProgram({"record", "screen"});
        QVERIFY2(started.exitCode == 0, qPrintable(started.err));
        const QDir folder(session.documents() + "/tandrel/recorder");
        // The recording goes to a hidden ".*.part" file while it runs. Its appearance shows that
        // the countdown is over and writing has begun; QDir::Hidden is needed to list it.
        QTRY_COMPARE_WITH_TIMEOUT(folder.entryList({".*.part"}, QDir::Files | QDir::Hidden).size(),
                                  1, 20000);
        // Gives the recording about 2 seconds of content, which the duration check at the end
        // relies on.
        QTest::qWait(2000);
        // Does not use end(), whose fallback to kill() would cover up a program that fails to
        // finish by itself.
        first.terminate();
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        // Hidden files are listed as well, so a ".part" file left behind would make the count 2.
        const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files.size(), 1);
        QVERIFY2(!files.first().startsWith('.') && files.first().endsWith(".mp4"),
                 qPrintable(files.first()));
        const MediaInfo info = MediaProbe::probe(folder.filePath(files.first()));
        QCOMPARE(info.status, MediaInfo::Status::Ok);
        // The limit is below the 2 seconds waited, leaving room for a slow start or end of the
        // recording.
        QVERIFY2(info.durationSeconds > 1.5, qPrintable(QString::number(info.durationSeconds)));
        QTRY_VERIFY_WITH_TIMEOUT(!instanceRunning(), 10000);
    }

    void startsWithoutASessionBus() {
        QTemporaryDir documents;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Names a socket inside an empty temporary folder, so connecting to the bus fails. The
        // change is made in the child's environment alone; the test keeps its own bus.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + documents.filePath("no-bus"));
        environment.insert("TANDREL_DOCUMENTS_DIR", documents.path());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TANDREL_BIN), {});
        QVERIFY(program.waitForStarted());
        // Each read empties the pipe, so the pieces are collected; a message may arrive split over
        // several reads.
        QString log;
        // Also ends when the program exits, so a start that gives up fails at once and not after
        // 30 seconds.
        QVERIFY(QTest::qWaitFor(
            [&] {
                log += QString::fromUtf8(program.readAllStandardError());
                return log.contains("no session bus") || program.state() != QProcess::Running;
            },
            30000));
        QVERIFY2(log.contains("another start will not find this one"), qPrintable(log));
        // Without a bus the program warns and goes on, so it must still be running after the
        // message.
        QCOMPARE(program.state(), QProcess::Running);
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished();
        }
    }
};

QTEST_MAIN(InstantProgramTest)
#include "instant_program_test.moc"
