#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/response/channel_user_custom.h"
#include "platform/json.h"

namespace tandrel {

// Who made a conversation.
struct Creator {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> externalId;
    std::optional<QString> profileUrl;
    std::optional<QString> email;
    std::optional<ChannelUserCustom> custom;
    std::optional<QString> created;
    std::optional<QString> updated;

    static Creator fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
