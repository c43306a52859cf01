#include "app/data/model/response/creator.h"

#include "app/data/model/json_field.h"

namespace tandrel {

Creator Creator::fromJson(const Json& json) {
    json_field::requireObject(json, "Creator");
    Creator record;
    record.id = json_field::read<QString>(json, "id");
    record.name = json_field::read<QString>(json, "name");
    record.externalId = json_field::read<QString>(json, "externalId");
    record.profileUrl = json_field::read<QString>(json, "profileUrl");
    record.email = json_field::read<QString>(json, "email");
    record.custom = json_field::read<ChannelUserCustom>(json, "custom");
    record.created = json_field::read<QString>(json, "created");
    record.updated = json_field::read<QString>(json, "updated");
    return record;
}

Json Creator::toJson() const {
    Json json = Json::object();
    json["id"] = id ? json_field::Codec<QString>::write(*id) : Json(nullptr);
    json["name"] = name ? json_field::Codec<QString>::write(*name) : Json(nullptr);
    json["externalId"] = externalId ? json_field::Codec<QString>::write(*externalId) : Json(nullptr);
    json["profileUrl"] = profileUrl ? json_field::Codec<QString>::write(*profileUrl) : Json(nullptr);
    json["email"] = email ? json_field::Codec<QString>::write(*email) : Json(nullptr);
    json["custom"] = custom ? json_field::Codec<ChannelUserCustom>::write(*custom) : Json(nullptr);
    json["created"] = created ? json_field::Codec<QString>::write(*created) : Json(nullptr);
    json["updated"] = updated ? json_field::Codec<QString>::write(*updated) : Json(nullptr);
    return json;
}

}  // namespace tandrel
