#include "app/data/model/response/sections.h"

#include "app/data/model/json_field.h"

namespace tandrel {

Sections Sections::fromJson(const Json& json) {
    json_field::requireObject(json, "Sections");
    Sections record;
    record.createdAt = json_field::read<QString>(json, "created_at");
    record.updatedAt = json_field::read<QString>(json, "updated_at");
    record.id = json_field::read<QString>(json, "id");
    record.name = json_field::require<QString>(json, "name");
    record.position = json_field::read<int>(json, "position");
    record.projectId = json_field::read<QString>(json, "project_id");
    return record;
}

Json Sections::toJson() const {
    Json json = Json::object();
    json["created_at"] = createdAt ? json_field::Codec<QString>::write(*createdAt) : Json(nullptr);
    json["updated_at"] = updatedAt ? json_field::Codec<QString>::write(*updatedAt) : Json(nullptr);
    json["id"] = id ? json_field::Codec<QString>::write(*id) : Json(nullptr);
    json["name"] = json_field::Codec<QString>::write(name);
    json["position"] = position ? json_field::Codec<int>::write(*position) : Json(nullptr);
    json["project_id"] = projectId ? json_field::Codec<QString>::write(*projectId) : Json(nullptr);
    return json;
}

}  // namespace tandrel
