#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// The newest desktop version.
struct CheckUpdateResponse {
    std::optional<QString> version;
    std::optional<QString> desktopDescription;

    static CheckUpdateResponse fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
