/*
 * Models a chat partner, with the basic identity here and the further profile details in a nested
 * ChannelUserCustom.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/channel_user_custom.h"

namespace tandrel {

// The other member of a direct chat.
struct ChannelUser {
    std::optional<QString> id;
    std::optional<QString> eTag;
    std::optional<QString> name;
    std::optional<QString> email;
    // Check this before reading a detail such as the phone: both the object and its members can be
    // unset.
    std::optional<ChannelUserCustom> custom;
    std::optional<QString> updated;
    std::optional<QString> externalId;
    std::optional<QString> profileUrl;

    static const json_field::Schema<ChannelUser>& schema();
    static ChannelUser fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
