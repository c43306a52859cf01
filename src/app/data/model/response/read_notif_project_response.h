#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// The answer to a task-activity read mark; nothing in it is used.
struct ReadNotifProjectResponse {
    std::optional<QString> status;        // "status"
    std::optional<QString> messageTitle;  // "message_title"
    std::optional<QString> message;       // "message"

    static ReadNotifProjectResponse fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
