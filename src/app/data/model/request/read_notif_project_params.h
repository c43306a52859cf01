#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// The read mark of a task-activity notification.
struct ReadNotifProjectParams {
    std::optional<std::vector<QString>> ids;  // "ids"

    static ReadNotifProjectParams fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
