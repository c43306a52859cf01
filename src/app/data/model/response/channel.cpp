#include "app/data/model/response/channel.h"

#include "app/data/model/json_field.h"

namespace tandrel {

Channel Channel::fromJson(const Json& json) {
    json_field::requireObject(json, "Channel");
    Channel record;
    record.id = json_field::require<QString>(json, "id");
    record.channelName = json_field::require<QString>(json, "channel_name");
    record.name = json_field::read<QString>(json, "name");
    record.description = json_field::read<QString>(json, "description");
    record.lastMessage = json_field::read<QString>(json, "last_message");
    record.lastMessageType = json_field::read<QString>(json, "last_message_type");
    record.messageTimetoken = json_field::read<QString>(json, "message_timetoken");
    record.messageUserId = json_field::read<QString>(json, "message_user_id");
    record.messageUserName = json_field::read<QString>(json, "message_user_name");
    record.messageSystemMessage = json_field::read<bool>(json, "message_system_message");
    record.custom = json_field::read<CustomChannel>(json, "custom");
    record.created = json_field::read<QString>(json, "created");
    record.updated = json_field::read<QString>(json, "updated");
    return record;
}

Json Channel::toJson() const {
    Json json = Json::object();
    json["id"] = json_field::Codec<QString>::write(id);
    json["channel_name"] = json_field::Codec<QString>::write(channelName);
    json["name"] = name ? json_field::Codec<QString>::write(*name) : Json(nullptr);
    json["description"] = description ? json_field::Codec<QString>::write(*description) : Json(nullptr);
    json["last_message"] = lastMessage ? json_field::Codec<QString>::write(*lastMessage) : Json(nullptr);
    json["last_message_type"] = lastMessageType ? json_field::Codec<QString>::write(*lastMessageType) : Json(nullptr);
    json["message_timetoken"] = messageTimetoken ? json_field::Codec<QString>::write(*messageTimetoken) : Json(nullptr);
    json["message_user_id"] = messageUserId ? json_field::Codec<QString>::write(*messageUserId) : Json(nullptr);
    json["message_user_name"] = messageUserName ? json_field::Codec<QString>::write(*messageUserName) : Json(nullptr);
    json["message_system_message"] = messageSystemMessage ? json_field::Codec<bool>::write(*messageSystemMessage) : Json(nullptr);
    json["custom"] = custom ? json_field::Codec<CustomChannel>::write(*custom) : Json(nullptr);
    json["created"] = created ? json_field::Codec<QString>::write(*created) : Json(nullptr);
    json["updated"] = updated ? json_field::Codec<QString>::write(*updated) : Json(nullptr);
    return json;
}

}  // namespace tandrel
