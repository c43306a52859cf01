#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/response/mentions.h"
#include "app/data/model/response/mentions_attributes.h"
#include "app/data/model/response/user.h"
#include "platform/json.h"

namespace tandrel {

// The chat message of a mention notification.
struct MentionMessage {
    std::optional<QString> text;                                        // "text"
    std::optional<QString> type;                                        // "type"
    std::optional<User> user;                                           // "user"
    std::optional<std::vector<Mentions>> mentions;                      // "mentions"
    std::optional<QString> temptoken;                                   // "temptoken"
    std::optional<std::vector<QString>> mentionUserIds;                 // "mention_user_ids"
    std::optional<std::vector<MentionsAttributes>> mentionsAttributes;  // "mentions_attributes"
    std::optional<std::vector<QString>> mentionChatSubGroupIds;  // "mention_chat_sub_group_ids"

    static MentionMessage fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
