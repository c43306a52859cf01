#include "app/data/model/response/projects.h"

#include "app/data/model/json_field.h"

namespace tandrel {

Projects Projects::fromJson(const Json& json) {
    json_field::requireObject(json, "Projects");
    Projects record;
    record.createdAt = json_field::read<QString>(json, "created_at");
    record.updatedAt = json_field::read<QString>(json, "updated_at");
    record.conversations = json_field::read<std::vector<Conversations>>(json, "conversations");
    record.collaborators = json_field::read<std::vector<Collaborators>>(json, "collaborators");
    record.projectCollaborators = json_field::read<std::vector<ProjectCollaborators>>(json, "project_collaborators");
    record.id = json_field::require<QString>(json, "id");
    record.name = json_field::require<QString>(json, "name");
    record.initialName = json_field::read<QString>(json, "initial_name");
    record.colorLabel = json_field::read<QString>(json, "color_label");
    record.projectBy = json_field::read<QString>(json, "project_by");
    record.userCount = json_field::read<int>(json, "user_count");
    record.archivedAt = json_field::read<QString>(json, "archived_at");
    record.creatorId = json_field::read<QString>(json, "creator_id");
    record.avatar = json_field::read<QString>(json, "avatar");
    record.taskSize = json_field::read<int>(json, "task_size");
    record.shareLink = json_field::read<QString>(json, "share_link");
    return record;
}

Json Projects::toJson() const {
    Json json = Json::object();
    json["created_at"] = createdAt ? json_field::Codec<QString>::write(*createdAt) : Json(nullptr);
    json["updated_at"] = updatedAt ? json_field::Codec<QString>::write(*updatedAt) : Json(nullptr);
    if (conversations) {
        json["conversations"] = json_field::Codec<std::vector<Conversations>>::write(*conversations);
    }
    if (collaborators) {
        json["collaborators"] = json_field::Codec<std::vector<Collaborators>>::write(*collaborators);
    }
    if (projectCollaborators) {
        json["project_collaborators"] = json_field::Codec<std::vector<ProjectCollaborators>>::write(*projectCollaborators);
    }
    json["id"] = json_field::Codec<QString>::write(id);
    json["name"] = json_field::Codec<QString>::write(name);
    json["initial_name"] = initialName ? json_field::Codec<QString>::write(*initialName) : Json(nullptr);
    json["color_label"] = colorLabel ? json_field::Codec<QString>::write(*colorLabel) : Json(nullptr);
    json["project_by"] = projectBy ? json_field::Codec<QString>::write(*projectBy) : Json(nullptr);
    json["user_count"] = userCount ? json_field::Codec<int>::write(*userCount) : Json(nullptr);
    json["archived_at"] = archivedAt ? json_field::Codec<QString>::write(*archivedAt) : Json(nullptr);
    json["creator_id"] = creatorId ? json_field::Codec<QString>::write(*creatorId) : Json(nullptr);
    json["avatar"] = avatar ? json_field::Codec<QString>::write(*avatar) : Json(nullptr);
    json["task_size"] = taskSize ? json_field::Codec<int>::write(*taskSize) : Json(nullptr);
    json["share_link"] = shareLink ? json_field::Codec<QString>::write(*shareLink) : Json(nullptr);
    return json;
}

}  // namespace tandrel
