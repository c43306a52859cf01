#pragma once

#include <QObject>

class QSocketNotifier;

namespace tandrel {

// SIGTERM and SIGINT (a logout, a shutdown, kill, Ctrl+C) as a Qt signal on the thread that
// made this object, so the program can end its work properly instead of being cut off. The
// handler only writes the signal's number to a pipe (all it may safely do); the event loop
// reads it. One instance at a time; while it lives the signals no longer end the process.
class TerminationSignals : public QObject {
    Q_OBJECT

  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    // Gives the signals back to their default handling.
    ~TerminationSignals() override;

    // False when the pipe or the handlers could not be set up (the signals then end the
    // process as before).
    bool isActive() const { return notifier_ != nullptr; }

  signals:
    // signalNumber: SIGTERM or SIGINT.
    void terminationRequested(int signalNumber);

  private:
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tandrel
