#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// The query of an unread count; the channel is always "all".
struct CountUnreadParams {
    std::optional<QString> channel;  // "channel"

    static CountUnreadParams fromJson(const Json& json);
    Json toJson() const;
};

using GetCountMentionUnreadParams = CountUnreadParams;
using GetCountProjectUnreadParams = CountUnreadParams;
using GetCountPriorityUnreadParams = CountUnreadParams;
using GetCountAcknowledgeUnreadParams = CountUnreadParams;

}  // namespace tandrel
