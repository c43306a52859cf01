#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// The read mark of a chat notification.
struct ReadChatNotifParams {
    std::optional<QString> conversationId;  // "conversationId"
    std::optional<QString> timetoken;       // "timetoken"

    static ReadChatNotifParams fromJson(const Json& json);
    Json toJson() const;
};

using ReadNotifMentionParams = ReadChatNotifParams;
using ReadNotifPriorityParams = ReadChatNotifParams;
using ReadNotifAcknowledgeParams = ReadChatNotifParams;

}  // namespace tandrel
