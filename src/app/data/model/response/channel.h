/*
 * Models one conversation together with a summary of its last message, so both come from the same
 * JSON object.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/custom_channel.h"

namespace tandrel {

// One conversation: a group (id "group-...") or a direct chat (id "single-...").
struct Channel {
    // The id and channelName are plain strings and cannot show absence; a default Channel has both
    // empty.
    QString id;
    QString channelName;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> lastMessage;
    std::optional<QString> lastMessageType;
    std::optional<QString> messageTimetoken;
    std::optional<QString> messageUserId;
    std::optional<QString> messageUserName;
    // An unset flag differs from false, so use value_or() where a plain bool is needed.
    std::optional<bool> messageSystemMessage;
    std::optional<CustomChannel> custom;
    std::optional<QString> created;
    std::optional<QString> updated;

    static const json_field::Schema<Channel>& schema();
    static Channel fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
