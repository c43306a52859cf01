#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// A member's place in a project.
struct ProjectCollaborators {
    std::optional<QString> createdAt;  // "created_at"
    std::optional<QString> updatedAt;  // "updated_at"
    std::optional<QString> id;
    std::optional<QString> lastDeviceType;  // "last_device_type"
    std::optional<QString> lastOnlineAt;  // "last_online_at"
    std::optional<bool> online;
    std::optional<QString> projectId;  // "project_id"
    std::optional<QString> userId;  // "user_id"
    std::optional<QString> deletedAt;  // "deleted_at"

    static ProjectCollaborators fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
