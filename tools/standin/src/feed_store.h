#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tandrel::standin {

class SeedData;

enum class Feed { Mentions, TaskActivities, Priorities, Acknowledges };

// The member's four notification feeds with their read flags: pages, unread counts and
// read marks.
class FeedStore {
  public:
    explicit FeedStore(const SeedData& data);

    struct Page {
        nlohmann::ordered_json items;
        int total = 0;
        int page = 1;
        int last = 1;
    };
    Page page(Feed feed, int page, int perPage) const;

    // Unread items of the feed; `channel` is "all" or a channel id.
    int unread(Feed feed, const std::string& channel) const;

    // Marks the chat notification of the conversation (channel id without "group-") with
    // that timetoken; false when there is none.
    bool readChat(Feed feed, const std::string& conversationId, const std::string& timetoken);

    // Marks task-activity notifications; returns the ids that are not known (nothing is
    // marked then).
    std::vector<std::string> readTaskActivities(const std::vector<std::string>& ids);

  private:
    nlohmann::ordered_json& items(Feed feed);
    const nlohmann::ordered_json& items(Feed feed) const;
    static const char* readKey(Feed feed);

    nlohmann::ordered_json mentions_;
    nlohmann::ordered_json taskActivities_;
    nlohmann::ordered_json priorities_;
    nlohmann::ordered_json acknowledges_;
};

}  // namespace tandrel::standin
