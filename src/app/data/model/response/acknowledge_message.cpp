#include "app/data/model/response/acknowledge_message.h"

#include "app/data/model/json_field.h"

namespace tandrel {

AcknowledgeMessage AcknowledgeMessage::fromJson(const Json& json) {
    json_field::requireObject(json, "AcknowledgeMessage");
    AcknowledgeMessage record;
    record.text = json_field::read<QString>(json, "text");
    record.type = json_field::read<QString>(json, "type");
    record.user = json_field::read<User>(json, "user");
    record.temptoken = json_field::read<QString>(json, "temptoken");
    record.acknowledge = json_field::read<bool>(json, "acknowledge");
    record.timetoken = json_field::read<QString>(json, "timetoken");
    return record;
}

Json AcknowledgeMessage::toJson() const {
    Json json = Json::object();
    json_field::write(json, "text", text);
    json_field::write(json, "type", type);
    json_field::write(json, "user", user);
    json_field::write(json, "temptoken", temptoken);
    json_field::write(json, "acknowledge", acknowledge);
    json_field::write(json, "timetoken", timetoken);
    return json;
}

}  // namespace tandrel
