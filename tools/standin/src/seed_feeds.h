#pragma once

#include <nlohmann/json.hpp>

#include "seed_data.h"

namespace tandrel::standin {

// The seeded notification feeds of the demo member, newest first: 120 mentions, 24 task
// activities (every activity code the desktop knows plus one it does not), 14 priority
// messages and 12 acknowledgement requests, in groups and direct chats.
class SeedFeeds {
  public:
    static constexpr int kMentionCount = 120;
    static constexpr int kTaskActivityCount = 24;
    static constexpr int kPriorityCount = 14;
    static constexpr int kAcknowledgeCount = 12;

    explicit SeedFeeds(const SeedData& data) : data_(data) {}

    nlohmann::ordered_json mentions() const;
    nlohmann::ordered_json taskActivities() const;
    nlohmann::ordered_json priorities() const;
    nlohmann::ordered_json acknowledges() const;

  private:
    enum class Variant { Mention, Priority, Acknowledge };
    nlohmann::ordered_json chatItem(Variant variant, int index, std::size_t channelIndex,
                                    bool read) const;
    nlohmann::ordered_json taskActivity(int index) const;

    const SeedData& data_;
};

}  // namespace tandrel::standin
