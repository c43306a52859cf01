#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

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

    static const json_field::Schema<ProfileGroup>& schema();
    static ProfileGroup fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
