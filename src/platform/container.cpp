/*
 * Keeps lazily made shared objects by key and disposes them when the routes that used them are
 * gone. put stores a factory, findErased runs it on the first lookup and notes the current route,
 * and routeRemoved disposes what no remaining route holds. Closing code may call back into the
 * container, so entries are detached or looked up again around such calls.
 */
#include "platform/container.h"

#include <vector>

namespace tandrel {

Container& Container::instance() {
    static Container container;
    return container;
}

void Container::put(const std::string& key, std::function<std::shared_ptr<void>()> factory,
                    std::function<void(const std::shared_ptr<void>&)> close, bool recreatable,
                    bool routeScoped) {
    // The first registration wins: a later binding naming the same class changes nothing.
    if (entries_.count(key) > 0) {
        return;
    }
    entries_[key] = Entry{std::move(factory), std::move(close), recreatable, routeScoped, nullptr, {}};
}

std::shared_ptr<void> Container::findErased(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        throw std::logic_error("nothing registered for " + key);
    }
    if (!it->second.object) {
        // The factory may look up other registrations, so don't hold the iterator across it.
        auto object = it->second.factory();
        it = entries_.find(key);
        if (it == entries_.end()) {
            throw std::logic_error("registration vanished while making " + key);
        }
        it->second.object = std::move(object);
    }
    // Done on every lookup, not just the first, so an instance shared by two routes is tied to
    // both. A negative currentRoute_ means no route, and an instance looked up only then is not
    // disposed by routeRemoved.
    if (currentRoute_ >= 0 && it->second.routeScoped) {
        it->second.routes.insert(currentRoute_);
    }
    return it->second.object;
}

void Container::dispose(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return;
    }
    // The entry is emptied or erased before close runs, so a callback that looks up the same key
    // doesn't get the object being closed. close is copied because erasing the entry destroys its
    // own.
    std::shared_ptr<void> object = std::move(it->second.object);
    auto close = it->second.close;
    it->second.object.reset();
    it->second.routes.clear();
    if (!it->second.recreatable) {
        entries_.erase(it);
    }
    if (object) {
        close(object);
    }
}

void Container::routeRemoved(int routeId, const std::set<int>& remaining) {
    std::vector<std::string> toDispose;
    for (auto& [key, entry] : entries_) {
        // Only instances tied to the leaving route are considered. One tied to routes 3 and 5
        // stays when 3 leaves and 5 remains, and goes when 5 leaves too.
        if (!entry.object || entry.routes.erase(routeId) == 0) {
            continue;
        }
        bool stillUsed = false;
        for (int route : entry.routes) {
            stillUsed = stillUsed || remaining.count(route) > 0;
        }
        if (!stillUsed) {
            // Collected first: dispose may erase from entries_, which would invalidate the running
            // loop.
            toDispose.push_back(key);
        }
    }
    for (const auto& key : toDispose) {
        dispose(key);
    }
}

void Container::reset() {
    // The keys are copied because a close callback may change entries_; each is looked up again
    // before use.
    std::vector<std::string> keys;
    for (auto& [key, entry] : entries_) {
        keys.push_back(key);
    }
    for (const auto& key : keys) {
        auto it = entries_.find(key);
        if (it != entries_.end() && it->second.object) {
            auto object = std::move(it->second.object);
            it->second.close(object);
        }
    }
    entries_.clear();
    currentRoute_ = -1;
}

}  // namespace tandrel
