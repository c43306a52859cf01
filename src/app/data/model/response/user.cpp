#include "app/data/model/response/user.h"

#include "app/data/model/json_field.h"

namespace tandrel {

User User::fromJson(const Json& json) {
    json_field::requireObject(json, "User");
    User record;
    record.id = json_field::read<QString>(json, "id");
    record.eTag = json_field::read<QString>(json, "eTag");
    record.name = json_field::read<QString>(json, "name");
    record.email = json_field::read<QString>(json, "email");
    record.custom = json_field::read<Custom>(json, "custom");
    record.updated = json_field::read<QString>(json, "updated");
    record.externalId = json_field::read<QString>(json, "externalId");
    record.profileUrl = json_field::read<QString>(json, "profileUrl");
    return record;
}

Json User::toJson() const {
    Json json = Json::object();
    json_field::write(json, "id", id);
    json_field::write(json, "eTag", eTag);
    json_field::write(json, "name", name);
    json_field::write(json, "email", email);
    json_field::write(json, "custom", custom);
    json_field::write(json, "updated", updated);
    json_field::write(json, "externalId", externalId);
    json_field::write(json, "profileUrl", profileUrl);
    return json;
}

}  // namespace tandrel
