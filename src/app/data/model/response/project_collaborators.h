/*
 * Describes one membership by ids rather than by nested objects, so finding the project or the
 * user means matching projectId or userId elsewhere.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// A member's place in a project.
struct ProjectCollaborators {
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> id;
    std::optional<QString> lastDeviceType;
    std::optional<QString> lastOnlineAt;
    std::optional<bool> online;
    std::optional<QString> projectId;
    std::optional<QString> userId;
    // Kept as text like the other timestamps, so nothing here parses or checks its format.
    std::optional<QString> deletedAt;

    static const json_field::Schema<ProjectCollaborators>& schema();
    static ProjectCollaborators fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
