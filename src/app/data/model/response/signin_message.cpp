#include "app/data/model/response/signin_message.h"

#include "app/data/model/json_fields.h"

namespace tandrel {

SigninMessage SigninMessage::fromJson(const Json& input) {
    const Json& json = JsonFields::object(input, "SigninMessage");
    SigninMessage record;
    if (auto child = JsonFields::child(json, "user")) {
        record.user = SigninUser::fromJson(*child);
    }
    return record;
}

Json SigninMessage::toJson() const {
    Json json = Json::object();
    json["user"] = user ? user->toJson() : Json(nullptr);
    return json;
}

}  // namespace tandrel
