#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/response/user.h"
#include "platform/json.h"

namespace tandrel {

// The chat message of a priority notification.
struct PriorityMessage {
    std::optional<QString> text;       // "text"
    std::optional<QString> type;       // "type"
    std::optional<User> user;          // "user"
    std::optional<bool> priority;      // "priority"
    std::optional<QString> temptoken;  // "temptoken"
    std::optional<QString> timetoken;  // "timetoken"

    static PriorityMessage fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
