#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// The chat identity's custom fields.
struct PubnubCustom {
    std::optional<QString> availability;
    std::optional<QString> colorLabel;
    std::optional<QString> initialName;
    std::optional<QString> phone;
    std::optional<QString> status;
    std::optional<QString> timezoneArea;
    std::optional<QString> timezoneTime;

    static PubnubCustom fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
