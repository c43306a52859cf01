#pragma once

#include <QElapsedTimer>

#include "app/core/utils/backoff_clock.h"

namespace tandrel {

// Waits on the event loop's timers.
class TimerBackoffClock : public BackoffClock {
  public:
    TimerBackoffClock();
    qint64 nowMs() const override;
    void callAfter(qint64 delayMs, QObject* context, std::function<void()> fire) override;

  private:
    QElapsedTimer started_;
};

}  // namespace tandrel
