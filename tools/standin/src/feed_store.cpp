/*
 * Holds the feeds as JSON arrays filled once from the seed data, and answers pages, unread counts
 * and read marks from them. items picks the array of a feed and readKey the name of its read flag,
 * so the paging and counting code works for all four. After seeding, items are neither added nor
 * removed; only their contents change in place. There is no locking here, so callers that share a
 * store must serialise their calls.
 */
#include "feed_store.h"

#include <algorithm>

#include "seed_feeds.h"

namespace tandrel::standin {

namespace {

std::string withoutGroupPrefix(std::string channelId) {
    // Removes each occurrence, not just a leading one: "group-group-7" becomes "7".
    for (std::size_t at; (at = channelId.find("group-")) != std::string::npos;) {
        channelId.erase(at, 6);
    }
    return channelId;
}

}  // namespace

FeedStore::FeedStore(const SeedData& data) {
    SeedFeeds seed(data);
    mentions_ = seed.mentions();
    taskActivities_ = seed.taskActivities();
    priorities_ = seed.priorities();
    acknowledges_ = seed.acknowledges();
}

nlohmann::ordered_json& FeedStore::items(Feed feed) {
    // as_const selects the const overload; without it this function would call itself endlessly.
    // Casting the const away is valid because the object here is not const.
    return const_cast<nlohmann::ordered_json&>(std::as_const(*this).items(feed));
}

const nlohmann::ordered_json& FeedStore::items(Feed feed) const {
    switch (feed) {
        case Feed::Mentions:
            return mentions_;
        case Feed::TaskActivities:
            return taskActivities_;
        case Feed::Priorities:
            return priorities_;
        case Feed::Acknowledges:
            break;
    }
    return acknowledges_;
}

const char* FeedStore::readKey(Feed feed) {
    return feed == Feed::TaskActivities ? "read" : "is_read";
}

FeedStore::Page FeedStore::page(Feed feed, int page, int perPage) const {
    const nlohmann::ordered_json& all = items(feed);
    Page result;
    result.total = static_cast<int>(all.size());
    result.page = page;
    // Rounds up: 21 items at 10 per page give (21 + 9) / 10 = 3. An empty feed gives 0, raised to
    // 1.
    result.last = std::max(1, (result.total + perPage - 1) / perPage);
    result.items = nlohmann::ordered_json::array();
    // Page 3 at 10 per page starts at index 20. A page past the end leaves items empty but still
    // reports the number asked for.
    std::size_t start = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(perPage);
    for (std::size_t i = start; i < all.size() && i < start + static_cast<std::size_t>(perPage);
         ++i) {
        result.items.push_back(all[i]);
    }
    return result;
}

int FeedStore::unread(Feed feed, const std::string& channel) const {
    int count = 0;
    for (const auto& item : items(feed)) {
        if (item.value(readKey(feed), false))
            continue;
        // Task activities ignore the channel. Chat feeds compare the stored id with its "group-"
        // part intact, unlike readChat.
        if (channel != "all" && feed != Feed::TaskActivities &&
            item.value("channel_id", std::string()) != channel) {
            continue;
        }
        ++count;
    }
    return count;
}

bool FeedStore::readChat(Feed feed, const std::string& conversationId,
                         const std::string& timetoken) {
    for (auto& item : items(feed)) {
        if (withoutGroupPrefix(item.value("channel_id", std::string())) != conversationId) {
            continue;
        }
        // A missing request_raw comes back as null, hence the object test before value, which
        // throws on other types.
        const auto& raw = item["request_raw"];
        if (raw.is_object() && raw.value("timetoken", std::string()) == timetoken) {
            item[readKey(feed)] = true;
            return true;
        }
    }
    return false;
}

std::vector<std::string> FeedStore::readTaskActivities(const std::vector<std::string>& ids) {
    std::vector<std::string> unknown;
    std::vector<nlohmann::ordered_json*> found;
    for (const std::string& id : ids) {
        auto& all = items(Feed::TaskActivities);
        auto it = std::find_if(all.begin(), all.end(),
                               [&](const auto& item) { return item.value("id", "") == id; });
        if (it == all.end()) {
            unknown.push_back(id);
        } else {
            // The pointers stay valid because the array is not resized before the marking below. A
            // repeated id just sets the same flag twice.
            found.push_back(&*it);
        }
    }
    if (unknown.empty()) {
        for (auto* item : found) (*item)["read"] = true;
    }
    return unknown;
}

}  // namespace tandrel::standin
