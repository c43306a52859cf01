#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/response/user.h"
#include "platform/json.h"

namespace tandrel {

// The chat message of an acknowledgement request.
struct AcknowledgeMessage {
    std::optional<QString> text;       // "text"
    std::optional<QString> type;       // "type"
    std::optional<User> user;          // "user"
    std::optional<QString> temptoken;  // "temptoken"
    std::optional<bool> acknowledge;   // "acknowledge"
    std::optional<QString> timetoken;  // "timetoken"

    static AcknowledgeMessage fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
