#include "app/data/model/response/read_notif_project_response.h"

#include "app/data/model/json_field.h"

namespace tandrel {

ReadNotifProjectResponse ReadNotifProjectResponse::fromJson(const Json& json) {
    json_field::requireObject(json, "ReadNotifProjectResponse");
    ReadNotifProjectResponse record;
    record.status = json_field::read<QString>(json, "status");
    record.messageTitle = json_field::read<QString>(json, "message_title");
    record.message = json_field::read<QString>(json, "message");
    return record;
}

Json ReadNotifProjectResponse::toJson() const {
    Json json = Json::object();
    json_field::write(json, "status", status);
    json_field::write(json, "message_title", messageTitle);
    json_field::write(json, "message", message);
    return json;
}

}  // namespace tandrel
