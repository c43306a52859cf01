#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// The answer of the sign-out call.
struct LogoutResponse {
    std::optional<QString> status;
    std::optional<QString> messageTitle;
    std::optional<QString> message;

    static LogoutResponse fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
