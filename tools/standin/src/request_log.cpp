/*
 * Keeps a numbered, bounded history of JSON entries behind one mutex, from which list returns
 * those numbered above afterSeq.
 */
#include "request_log.h"

namespace tandrel::standin {

void RequestLog::add(nlohmann::ordered_json entry) {
    std::lock_guard lock(mutex_);
    nlohmann::ordered_json numbered;
    numbered["seq"] = nextSeq_++;
    for (auto it = entry.begin(); it != entry.end(); ++it) numbered[it.key()] = it.value();
    entries_.push_back(std::move(numbered));
    if (entries_.size() > kCapacity)
        entries_.pop_front();
}

nlohmann::ordered_json RequestLog::list(std::int64_t afterSeq) const {
    std::lock_guard lock(mutex_);
    nlohmann::ordered_json requests = nlohmann::ordered_json::array();
    for (const auto& entry : entries_) {
        if (entry["seq"].get<std::int64_t>() > afterSeq)
            requests.push_back(entry);
    }
    return {{"requests", requests}};
}

// nextSeq_ is left alone, so numbering goes on after a clear and a reader's earlier afterSeq stays
// usable.
void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace tandrel::standin
