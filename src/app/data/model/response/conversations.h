#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// A conversation linked to a project.
struct Conversations {
    std::optional<QString> createdAt;  // "created_at"
    std::optional<QString> updatedAt;  // "updated_at"
    std::optional<QString> id;
    std::optional<QString> pnChannelId;  // "pn_channel_id"
    std::optional<QString> channelName;  // "channel_name"
    std::optional<QString> name;

    static Conversations fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
