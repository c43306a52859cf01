#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// Profile details of a message's sender.
struct SenderCustom {
    std::optional<QString> availability;
    std::optional<QString> phone;
    std::optional<QString> status;

    static SenderCustom fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
