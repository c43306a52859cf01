#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace tandrel {

// The time source of waits between upload tries. The program uses real timers; tests register
// their own clock in the container under "BackoffClock" and move time themselves.
class BackoffClock {
  public:
    virtual ~BackoffClock() = default;
    // Milliseconds on a clock that never goes back.
    virtual qint64 nowMs() const = 0;
    // Runs `fire` on the context's thread once `delayMs` have passed, unless the context is gone.
    virtual void callAfter(qint64 delayMs, QObject* context, std::function<void()> fire) = 0;

    // The registered clock, or the real one.
    static std::shared_ptr<BackoffClock> current();
};

}  // namespace tandrel
