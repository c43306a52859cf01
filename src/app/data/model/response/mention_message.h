/*
 * Holds the chat message of a mention notification, with its author and mention lists as nested
 * values, converted through schema().
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/mentions.h"
#include "app/data/model/response/mentions_attributes.h"
#include "app/data/model/response/user.h"

namespace tandrel {

// The chat message of a mention notification.
struct MentionMessage {
    std::optional<QString> text;
    std::optional<QString> type;
    std::optional<User> user;
    // The optional around the vector keeps an unset list apart from an empty one, so test it
    // before looping.
    std::optional<std::vector<Mentions>> mentions;
    std::optional<QString> temptoken;
    // Plain id strings, whereas mentions holds whole records.
    std::optional<std::vector<QString>> mentionUserIds;
    std::optional<std::vector<MentionsAttributes>> mentionsAttributes;
    std::optional<std::vector<QString>> mentionChatSubGroupIds;

    static const json_field::Schema<MentionMessage>& schema();
    static MentionMessage fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
