/*
 * Measures time since construction and hands waits to Qt's single-shot timers.
 */
#include "app/core/utils/timer_backoff_clock.h"

#include <QTimer>
#include <algorithm>

namespace tandrel {

TimerBackoffClock::TimerBackoffClock() {
    // An elapsed timer has no defined reading until started, so this must precede any nowMs.
    started_.start();
}

qint64 TimerBackoffClock::nowMs() const {
    return started_.elapsed();
}

void TimerBackoffClock::callAfter(qint64 delayMs, QObject* context, std::function<void()> fire) {
    // A wait already overdue becomes 0 and runs from the event loop, not inside this call.
    QTimer::singleShot(std::chrono::milliseconds(std::max<qint64>(0, delayMs)), context,
                       std::move(fire));
}

}  // namespace tandrel
