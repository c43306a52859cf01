#include "app/data/model/response/conversations.h"

#include "app/data/model/json_field.h"

namespace tandrel {

Conversations Conversations::fromJson(const Json& json) {
    json_field::requireObject(json, "Conversations");
    Conversations record;
    record.createdAt = json_field::read<QString>(json, "created_at");
    record.updatedAt = json_field::read<QString>(json, "updated_at");
    record.id = json_field::read<QString>(json, "id");
    record.pnChannelId = json_field::read<QString>(json, "pn_channel_id");
    record.channelName = json_field::read<QString>(json, "channel_name");
    record.name = json_field::read<QString>(json, "name");
    return record;
}

Json Conversations::toJson() const {
    Json json = Json::object();
    json["created_at"] = createdAt ? json_field::Codec<QString>::write(*createdAt) : Json(nullptr);
    json["updated_at"] = updatedAt ? json_field::Codec<QString>::write(*updatedAt) : Json(nullptr);
    json["id"] = id ? json_field::Codec<QString>::write(*id) : Json(nullptr);
    json["pn_channel_id"] = pnChannelId ? json_field::Codec<QString>::write(*pnChannelId) : Json(nullptr);
    json["channel_name"] = channelName ? json_field::Codec<QString>::write(*channelName) : Json(nullptr);
    json["name"] = name ? json_field::Codec<QString>::write(*name) : Json(nullptr);
    return json;
}

}  // namespace tandrel
