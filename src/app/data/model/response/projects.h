/*
 * Holds a project and, when present, its related lists by value, so copying a Projects copies
 * those lists too.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/collaborators.h"
#include "app/data/model/response/conversations.h"
#include "app/data/model/response/project_collaborators.h"

namespace tandrel {

// One project of the workspace.
struct Projects {
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    // Empty optional and empty vector are different states: the first holds no list, the second a
    // list with no entries.
    std::optional<std::vector<Conversations>> conversations;
    std::optional<std::vector<Collaborators>> collaborators;
    std::optional<std::vector<ProjectCollaborators>> projectCollaborators;
    // The id and name are plain strings, so unlike the members around them they can't record that
    // a key was absent.
    QString id;
    QString name;
    std::optional<QString> initialName;
    std::optional<QString> colorLabel;
    std::optional<QString> projectBy;
    std::optional<int> userCount;
    std::optional<QString> archivedAt;
    std::optional<QString> creatorId;
    std::optional<QString> avatar;
    std::optional<int> taskSize;
    std::optional<QString> shareLink;

    static const json_field::Schema<Projects>& schema();
    static Projects fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
