/*
 * Holds one pending action and one single-shot timer; each run replaces the first and restarts the
 * second.
 */
#include "app/core/utils/debouncer.h"

namespace tandrel {

Debouncer::Debouncer(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Emptied before the call, so an action that calls run again keeps its new successor.
        auto action = std::move(action_);
        action_ = nullptr;
        if (action) {
            action();
        }
    });
}

void Debouncer::run(std::function<void()> action) {
    action_ = std::move(action);
    timer_.start();
}

}  // namespace tandrel
