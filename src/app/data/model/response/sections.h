#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// One section of a project.
struct Sections {
    std::optional<QString> createdAt;  // "created_at"
    std::optional<QString> updatedAt;  // "updated_at"
    std::optional<QString> id;
    QString name;
    std::optional<int> position;
    std::optional<QString> projectId;  // "project_id"

    static Sections fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
