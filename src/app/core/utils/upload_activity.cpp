#include "app/core/utils/upload_activity.h"

namespace tandrel {

UploadActivity& UploadActivity::instance() {
    static UploadActivity activity;
    return activity;
}

void UploadActivity::report(const QString& listKey, const Counts& counts) {
    auto it = queues_.find(listKey);
    if (it != queues_.end() && it->second == counts) {
        return;
    }
    queues_[listKey] = counts;
    emit changed();
}

void UploadActivity::forget(const QString& listKey) {
    if (queues_.erase(listKey) > 0) {
        emit changed();
    }
}

UploadActivity::Counts UploadActivity::summary() const {
    Counts sum;
    for (const auto& [key, counts] : queues_) {
        sum.total += counts.total;
        sum.done += counts.done;
        sum.failed += counts.failed;
        if (counts.working) {
            // Each tab posts one file at a time; with several at work the tray shows one.
            sum.percent = counts.percent;
            sum.working = true;
        }
    }
    return sum;
}

}  // namespace tandrel
