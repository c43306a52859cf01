/*
 * Turns SIGTERM and SIGINT into a Qt signal by way of a pipe. The handler writes to one end, and a
 * socket notifier on the other has readPipe() emit from the event loop. The pipe ends are shared
 * by the whole process, so a second object made while one lives stays inactive.
 */
#include "platform/termination_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace tandrel {

namespace {

int pipeEnds[2] = {-1, -1};

void onSignal(int number) {
    // write() may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already holds a request: the byte can be dropped.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

bool setHandler(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(number, &action, nullptr) == 0;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (pipeEnds[0] >= 0 || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    if (!setHandler(SIGTERM, &onSignal) || !setHandler(SIGINT, &onSignal)) {
        setHandler(SIGTERM, SIG_DFL);
        setHandler(SIGINT, SIG_DFL);
        delete notifier_;
        notifier_ = nullptr;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        pipeEnds[0] = pipeEnds[1] = -1;
    }
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_) {
        return;
    }
    // Handlers go before the pipe is closed, so no late signal writes to a closed or reused
    // descriptor.
    setHandler(SIGTERM, SIG_DFL);
    setHandler(SIGINT, SIG_DFL);
    delete notifier_;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::readPipe() {
    unsigned char bytes[16];
    ssize_t count;
    // The pipe is non-blocking, so the loop ends once it is empty.
    while ((count = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            emit terminationRequested(bytes[i]);
        }
    }
}

}  // namespace tandrel
