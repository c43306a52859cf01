#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/response/collaborators.h"
#include "app/data/model/response/conversations.h"
#include "app/data/model/response/project_collaborators.h"
#include "platform/json.h"

namespace tandrel {

// One project of the workspace.
struct Projects {
    std::optional<QString> createdAt;  // "created_at"
    std::optional<QString> updatedAt;  // "updated_at"
    std::optional<std::vector<Conversations>> conversations;
    std::optional<std::vector<Collaborators>> collaborators;
    std::optional<std::vector<ProjectCollaborators>> projectCollaborators;  // "project_collaborators"
    QString id;
    QString name;
    std::optional<QString> initialName;  // "initial_name"
    std::optional<QString> colorLabel;  // "color_label"
    std::optional<QString> projectBy;  // "project_by"
    std::optional<int> userCount;  // "user_count"
    std::optional<QString> archivedAt;  // "archived_at"
    std::optional<QString> creatorId;  // "creator_id"
    std::optional<QString> avatar;
    std::optional<int> taskSize;  // "task_size"
    std::optional<QString> shareLink;  // "share_link"

    static Projects fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
