#include "app/data/model/response/priority_message.h"

#include "app/data/model/json_field.h"

namespace tandrel {

PriorityMessage PriorityMessage::fromJson(const Json& json) {
    json_field::requireObject(json, "PriorityMessage");
    PriorityMessage record;
    record.text = json_field::read<QString>(json, "text");
    record.type = json_field::read<QString>(json, "type");
    record.user = json_field::read<User>(json, "user");
    record.priority = json_field::read<bool>(json, "priority");
    record.temptoken = json_field::read<QString>(json, "temptoken");
    record.timetoken = json_field::read<QString>(json, "timetoken");
    return record;
}

Json PriorityMessage::toJson() const {
    Json json = Json::object();
    json_field::write(json, "text", text);
    json_field::write(json, "type", type);
    json_field::write(json, "user", user);
    json_field::write(json, "priority", priority);
    json_field::write(json, "temptoken", temptoken);
    json_field::write(json, "timetoken", timetoken);
    return json;
}

}  // namespace tandrel
