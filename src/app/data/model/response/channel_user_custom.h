/*
 * Holds the profile details nested in a ChannelUser. It differs from SenderCustom, which has an
 * availability but no time zone, initials or color.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// Profile details of a conversation member.
struct ChannelUserCustom {
    // Each member is optional on its own, so one can be unset while others hold values.
    std::optional<QString> phone;
    std::optional<QString> status;
    std::optional<QString> timezoneArea;
    std::optional<QString> timezoneTime;
    std::optional<QString> initialName;
    std::optional<QString> colorLabel;

    static const json_field::Schema<ChannelUserCustom>& schema();
    static ChannelUserCustom fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
