#include "app/data/model/response/channel_user.h"

#include "app/data/model/json_field.h"

namespace tandrel {

ChannelUser ChannelUser::fromJson(const Json& json) {
    json_field::requireObject(json, "ChannelUser");
    ChannelUser record;
    record.id = json_field::read<QString>(json, "id");
    record.eTag = json_field::read<QString>(json, "eTag");
    record.name = json_field::read<QString>(json, "name");
    record.email = json_field::read<QString>(json, "email");
    record.custom = json_field::read<ChannelUserCustom>(json, "custom");
    record.updated = json_field::read<QString>(json, "updated");
    record.externalId = json_field::read<QString>(json, "externalId");
    record.profileUrl = json_field::read<QString>(json, "profileUrl");
    return record;
}

Json ChannelUser::toJson() const {
    Json json = Json::object();
    json["id"] = id ? json_field::Codec<QString>::write(*id) : Json(nullptr);
    json["eTag"] = eTag ? json_field::Codec<QString>::write(*eTag) : Json(nullptr);
    json["name"] = name ? json_field::Codec<QString>::write(*name) : Json(nullptr);
    json["email"] = email ? json_field::Codec<QString>::write(*email) : Json(nullptr);
    json["custom"] = custom ? json_field::Codec<ChannelUserCustom>::write(*custom) : Json(nullptr);
    json["updated"] = updated ? json_field::Codec<QString>::write(*updated) : Json(nullptr);
    json["externalId"] = externalId ? json_field::Codec<QString>::write(*externalId) : Json(nullptr);
    json["profileUrl"] = profileUrl ? json_field::Codec<QString>::write(*profileUrl) : Json(nullptr);
    return json;
}

}  // namespace tandrel
