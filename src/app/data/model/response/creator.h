/*
 * Holds the maker of a conversation as a plain value and converts it through schema(). With every
 * member optional, a reader has to cope with a creator that has no id or name.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/channel_user_custom.h"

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

    static const json_field::Schema<Creator>& schema();
    static Creator fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
