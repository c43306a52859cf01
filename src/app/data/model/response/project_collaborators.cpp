#include "app/data/model/response/project_collaborators.h"

#include "app/data/model/json_field.h"

namespace tandrel {

ProjectCollaborators ProjectCollaborators::fromJson(const Json& json) {
    json_field::requireObject(json, "ProjectCollaborators");
    ProjectCollaborators record;
    record.createdAt = json_field::read<QString>(json, "created_at");
    record.updatedAt = json_field::read<QString>(json, "updated_at");
    record.id = json_field::read<QString>(json, "id");
    record.lastDeviceType = json_field::read<QString>(json, "last_device_type");
    record.lastOnlineAt = json_field::read<QString>(json, "last_online_at");
    record.online = json_field::read<bool>(json, "online");
    record.projectId = json_field::read<QString>(json, "project_id");
    record.userId = json_field::read<QString>(json, "user_id");
    record.deletedAt = json_field::read<QString>(json, "deleted_at");
    return record;
}

Json ProjectCollaborators::toJson() const {
    Json json = Json::object();
    json["created_at"] = createdAt ? json_field::Codec<QString>::write(*createdAt) : Json(nullptr);
    json["updated_at"] = updatedAt ? json_field::Codec<QString>::write(*updatedAt) : Json(nullptr);
    json["id"] = id ? json_field::Codec<QString>::write(*id) : Json(nullptr);
    json["last_device_type"] = lastDeviceType ? json_field::Codec<QString>::write(*lastDeviceType) : Json(nullptr);
    json["last_online_at"] = lastOnlineAt ? json_field::Codec<QString>::write(*lastOnlineAt) : Json(nullptr);
    json["online"] = online ? json_field::Codec<bool>::write(*online) : Json(nullptr);
    json["project_id"] = projectId ? json_field::Codec<QString>::write(*projectId) : Json(nullptr);
    json["user_id"] = userId ? json_field::Codec<QString>::write(*userId) : Json(nullptr);
    json["deleted_at"] = deletedAt ? json_field::Codec<QString>::write(*deletedAt) : Json(nullptr);
    return json;
}

}  // namespace tandrel
