#include "app/data/model/response/profile_group.h"

#include "app/data/model/json_fields.h"

namespace tandrel {

ProfileGroup ProfileGroup::fromJson(const Json& input) {
    const Json& json = JsonFields::object(input, "ProfileGroup");
    ProfileGroup record;
    record.createdAt = JsonFields::text(json, "created_at");
    record.updatedAt = JsonFields::text(json, "updated_at");
    if (json.contains("sub_groups") && !json["sub_groups"].is_null()) {
        record.subGroups = JsonFields::records<ProfileGroup>(json, "sub_groups");
    }
    record.id = JsonFields::text(json, "id");
    record.name = JsonFields::text(json, "name");
    record.userCount = JsonFields::integer(json, "user_count");
    record.initialName = JsonFields::text(json, "initial_name");
    record.avatar = JsonFields::text(json, "avatar");
    return record;
}

Json ProfileGroup::toJson() const {
    Json json = Json::object();
    json["created_at"] = JsonFields::value(createdAt);
    json["updated_at"] = JsonFields::value(updatedAt);
    json["sub_groups"] = subGroups ? JsonFields::recordsJson(*subGroups) : Json(nullptr);
    json["id"] = JsonFields::value(id);
    json["name"] = JsonFields::value(name);
    json["user_count"] = JsonFields::value(userCount);
    json["initial_name"] = JsonFields::value(initialName);
    json["avatar"] = JsonFields::value(avatar);
    return json;
}

}  // namespace tandrel
