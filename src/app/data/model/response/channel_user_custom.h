#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// Profile details of a conversation member.
struct ChannelUserCustom {
    std::optional<QString> phone;
    std::optional<QString> status;
    std::optional<QString> timezoneArea;  // "timezone_area"
    std::optional<QString> timezoneTime;  // "timezone_time"
    std::optional<QString> initialName;  // "initial_name"
    std::optional<QString> colorLabel;  // "color_label"

    static ChannelUserCustom fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
