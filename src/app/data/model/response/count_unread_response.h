#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// The unread count of one notification feed.
struct CountUnreadResponse {
    std::optional<bool> unread;         // "unread"
    std::optional<qint64> totalUnread;  // "total_unread"

    static CountUnreadResponse fromJson(const Json& json);
    Json toJson() const;
};

using GetCountMentionUnreadResponse = CountUnreadResponse;
using GetCountProjectUnreadResponse = CountUnreadResponse;
using GetCountPriorityUnreadResponse = CountUnreadResponse;
using GetCountAcknowledgeUnreadResponse = CountUnreadResponse;

}  // namespace tandrel
