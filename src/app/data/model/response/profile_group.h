#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// A group or sub-group of the profile (both have the same keys).
struct ProfileGroup {
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<std::vector<ProfileGroup>> subGroups;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<int> userCount;
    std::optional<QString> initialName;
    std::optional<QString> avatar;

    static ProfileGroup fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
