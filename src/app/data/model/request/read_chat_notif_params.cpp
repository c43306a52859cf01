#include "app/data/model/request/read_chat_notif_params.h"

#include "app/data/model/json_field.h"

namespace tandrel {

ReadChatNotifParams ReadChatNotifParams::fromJson(const Json& json) {
    json_field::requireObject(json, "ReadChatNotifParams");
    ReadChatNotifParams record;
    record.conversationId = json_field::read<QString>(json, "conversationId");
    record.timetoken = json_field::read<QString>(json, "timetoken");
    return record;
}

Json ReadChatNotifParams::toJson() const {
    Json json = Json::object();
    json_field::write(json, "conversationId", conversationId);
    json_field::write(json, "timetoken", timetoken);
    return json;
}

}  // namespace tandrel
