#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// Profile details of a chat message's author.
struct Custom {
    std::optional<QString> phone;         // "phone"
    std::optional<QString> status;        // "status"
    std::optional<QString> availability;  // "availability"
    std::optional<QString> timezoneArea;  // "timezone_area"
    std::optional<QString> timezoneTime;  // "timezone_time"

    static Custom fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
