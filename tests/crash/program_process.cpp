/*
 * Runs a program as a child process and controls it from outside through signals and the session
 * bus. start() waits for the bus name to be free, launches the program and waits for the name to
 * be served; callBus() addresses that name, not the process, so it belongs after a successful
 * start. The child's pid doubles as its process group id, which start() keeps in group_ so that
 * clearGroup() can kill what the child left behind.
 */
#include "program_process.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QtTest>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

#include "app/instant/instance_bus.h"

namespace tandrel::test {

namespace {

bool nameServed() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QString::fromLatin1(InstanceBus::kService));
}

}  // namespace

ProgramProcess::ProgramProcess(const QString& program, const QProcessEnvironment& environment,
                               const QString& logFile) {
    process_.setProgram(program);
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(logFile, QIODevice::Append);
    // Runs in the child before the program is executed, so the group exists before the program can
    // start anything of its own.
    process_.setChildProcessModifier([] {
        setpgid(0, 0);
        // The kernel kills the program if the thread that started it dies. Its own children don't
        // inherit this setting.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
}

ProgramProcess::~ProgramProcess() {
    if (isRunning()) {
        killHard();
    }
    // Still needed when the program ended by itself, since what it started may live on. After
    // killHard() it does nothing.
    clearGroup();
}

bool ProgramProcess::start(QString* error) {
    // A killed program's name goes with its connection; wait until the bus has let it go.
    if (!QTest::qWaitFor([] { return !nameServed(); }, 10000)) {
        *error = QStringLiteral("another program still serves the bus name");
        return false;
    }
    process_.start();
    if (!process_.waitForStarted(10000)) {
        *error = process_.errorString();
        return false;
    }
    // Kept because processId() no longer gives the pid once the program has ended.
    group_ = process_.processId();
    // An early exit ends the wait at once instead of after 60 seconds; the second isRunning()
    // tells the two outcomes apart.
    if (!QTest::qWaitFor([this] { return nameServed() || !isRunning(); }, 60000) ||
        !isRunning()) {
        *error = isRunning() ? QStringLiteral("the program did not serve its bus name")
                             : QStringLiteral("the program ended at start (exit %1, %2)")
                                   .arg(process_.exitCode())
                                   .arg(process_.exitStatus() == QProcess::CrashExit
                                            ? QStringLiteral("crashed")
                                            : QStringLiteral("normal"));
        return false;
    }
    return true;
}

void ProgramProcess::killHard() {
    if (isRunning()) {
        ::kill(pid_t(process_.processId()), SIGKILL);
        // Reaps the child and brings the state behind isRunning() up to date.
        process_.waitForFinished(10000);
    }
    clearGroup();
}

bool ProgramProcess::stop() {
    if (!isRunning()) {
        return true;
    }
    process_.terminate();
    const bool ended = process_.waitForFinished(30000);
    if (!ended) {
        killHard();
    }
    clearGroup();
    return ended;
}

QString ProgramProcess::callBus(const QString& method, const QVariantList& arguments) const {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromLatin1(InstanceBus::kService), QString::fromLatin1(InstanceBus::kPath),
        QString::fromLatin1(InstanceBus::kInterface), method);
    message.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, 30000);
    return reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() + ": " + reply.errorMessage()
                                                      : QString();
}

// A negative pid addresses a whole process group. The check for zero matters: kill(0, ...) would
// hit the caller's own group.
void ProgramProcess::clearGroup() {
    // Preview windows the killed program had started are no part of the next run.
    if (group_ > 0) {
        ::kill(-pid_t(group_), SIGKILL);
        QTest::qWait(50);
        // Makes repeated calls harmless and keeps a later one from signalling a reused id.
        group_ = 0;
    }
}

}  // namespace tandrel::test
