#include "app/data/model/response/signin_response.h"

#include "app/data/model/json_fields.h"

namespace tandrel {

SigninResponse SigninResponse::fromJson(const Json& input) {
    const Json& json = JsonFields::object(input, "SigninResponse");
    SigninResponse record;
    record.status = JsonFields::text(json, "status");
    record.messageTitle = JsonFields::text(json, "message_title");
    if (auto child = JsonFields::child(json, "message")) {
        record.message = SigninMessage::fromJson(*child);
    }
    return record;
}

Json SigninResponse::toJson() const {
    Json json = Json::object();
    json["status"] = JsonFields::value(status);
    json["message_title"] = JsonFields::value(messageTitle);
    json["message"] = message ? message->toJson() : Json(nullptr);
    return json;
}

}  // namespace tandrel
