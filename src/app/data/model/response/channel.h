#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/response/custom_channel.h"
#include "platform/json.h"

namespace tandrel {

// One conversation: a group (id "group-...") or a direct chat (id "single-...").
struct Channel {
    QString id;
    QString channelName;  // "channel_name"
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> lastMessage;  // "last_message"
    std::optional<QString> lastMessageType;  // "last_message_type"
    std::optional<QString> messageTimetoken;  // "message_timetoken"
    std::optional<QString> messageUserId;  // "message_user_id"
    std::optional<QString> messageUserName;  // "message_user_name"
    std::optional<bool> messageSystemMessage;  // "message_system_message"
    std::optional<CustomChannel> custom;
    std::optional<QString> created;
    std::optional<QString> updated;

    static Channel fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
