#pragma once

#include <QPointer>
#include <algorithm>
#include <vector>

#include "app/core/utils/backoff_clock.h"
#include "platform/container.h"

namespace tandrel::test {

// A backoff clock that stands still until the test moves it: waits are recorded, and
// fireNext() jumps to the earliest one and runs it.
class ManualBackoffClock : public BackoffClock {
  public:
    // Registers a fresh clock in the container, where the upload queues look for one.
    static std::shared_ptr<ManualBackoffClock> install() {
        auto clock = std::make_shared<ManualBackoffClock>();
        Container::instance().lazyPut<BackoffClock>([clock] { return clock; }, false,
                                                    QStringLiteral("BackoffClock"));
        return clock;
    }

    qint64 nowMs() const override { return now_; }
    void callAfter(qint64 delayMs, QObject* context, std::function<void()> fire) override {
        waits_.push_back(delayMs);
        pending_.push_back({now_ + delayMs, context, std::move(fire)});
    }

    bool hasPending() const { return !pending_.empty(); }
    // Every wait asked for, in order.
    const std::vector<qint64>& waits() const { return waits_; }

    void fireNext() {
        auto next = std::min_element(pending_.begin(), pending_.end(),
                                     [](const Timer& a, const Timer& b) { return a.due < b.due; });
        if (next == pending_.end()) {
            return;
        }
        Timer timer = std::move(*next);
        pending_.erase(next);
        now_ = std::max(now_, timer.due);
        if (timer.context) {
            timer.fire();
        }
    }

  private:
    struct Timer {
        qint64 due;
        QPointer<QObject> context;
        std::function<void()> fire;
    };

    qint64 now_ = 1000000;
    std::vector<Timer> pending_;
    std::vector<qint64> waits_;
};

}  // namespace tandrel::test
