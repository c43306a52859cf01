#include "app/data/model/response/get_profile_response.h"

#include "app/data/model/json_fields.h"

namespace tandrel {

GetProfileResponse GetProfileResponse::fromJson(const Json& input) {
    const Json& json = JsonFields::object(input, "GetProfileResponse");
    GetProfileResponse record;
    if (auto child = JsonFields::child(json, "user")) {
        record.user = ProfileUser::fromJson(*child);
    }
    return record;
}

Json GetProfileResponse::toJson() const {
    Json json = Json::object();
    json["user"] = user ? user->toJson() : Json(nullptr);
    return json;
}

}  // namespace tandrel
