#include "app/data/model/response/logout_response.h"

#include "app/data/model/json_fields.h"

namespace tandrel {

LogoutResponse LogoutResponse::fromJson(const Json& input) {
    const Json& json = JsonFields::object(input, "LogoutResponse");
    LogoutResponse record;
    record.status = JsonFields::text(json, "status");
    record.messageTitle = JsonFields::text(json, "message_title");
    record.message = JsonFields::text(json, "message");
    return record;
}

Json LogoutResponse::toJson() const {
    Json json = Json::object();
    json["status"] = JsonFields::value(status);
    json["message_title"] = JsonFields::value(messageTitle);
    json["message"] = JsonFields::value(message);
    return json;
}

}  // namespace tandrel
