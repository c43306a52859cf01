#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/response/custom.h"
#include "platform/json.h"

namespace tandrel {

// The author of a chat message.
struct User {
    std::optional<QString> id;          // "id"
    std::optional<QString> eTag;        // "eTag"
    std::optional<QString> name;        // "name"
    std::optional<QString> email;       // "email"
    std::optional<Custom> custom;       // "custom"
    std::optional<QString> updated;     // "updated"
    std::optional<QString> externalId;  // "externalId"
    std::optional<QString> profileUrl;  // "profileUrl"

    static User fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
