/*
 * Picks the clock that upload waits run on. The container is asked on every call, so a clock
 * registered later takes over from the next call on.
 */
#include "app/core/utils/backoff_clock.h"

#include "app/core/utils/timer_backoff_clock.h"
#include "platform/container.h"

namespace tandrel {

std::shared_ptr<BackoffClock> BackoffClock::current() {
    Container& container = Container::instance();
    const QString tag = QStringLiteral("BackoffClock");
    if (container.isRegistered<BackoffClock>(tag)) {
        return container.find<BackoffClock>(tag);
    }
    // Built on the first call that finds no registration, then shared by every later one, so their
    // nowMs values count from the same start.
    static const auto real = std::make_shared<TimerBackoffClock>();
    return real;
}

}  // namespace tandrel
