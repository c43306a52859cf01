#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace tandrel::test {

// The real program, started as a child process in a process group of its own, so that what it
// starts (preview windows) can be cleared away after it was killed.
class ProgramProcess {
  public:
    // The program's output goes to the end of `logFile`.
    ProgramProcess(const QString& program, const QProcessEnvironment& environment,
                   const QString& logFile);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Starts it and waits until it serves its bus name; false (with the reason) otherwise.
    bool start(QString* error);
    bool isRunning() const { return process_.state() == QProcess::Running; }
    qint64 pid() const { return process_.processId(); }
    // SIGKILL to the program alone, as a crash ends it; then whatever it started goes too.
    void killHard();
    // Asks it to end as a logout does; false when it did not end in time.
    bool stop();
    // Calls a method of the program's bus interface; returns the error text, empty on success.
    QString callBus(const QString& method, const QVariantList& arguments) const;

  private:
    void clearGroup();

    QProcess process_;
    qint64 group_ = 0;
};

}  // namespace tandrel::test
