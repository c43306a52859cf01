#include "app/data/model/response/check_update_response.h"

#include "app/data/model/json_fields.h"

namespace tandrel {

CheckUpdateResponse CheckUpdateResponse::fromJson(const Json& input) {
    const Json& json = JsonFields::object(input, "CheckUpdateResponse");
    CheckUpdateResponse record;
    record.version = JsonFields::text(json, "version");
    record.desktopDescription = JsonFields::text(json, "desktop_description");
    return record;
}

Json CheckUpdateResponse::toJson() const {
    Json json = Json::object();
    json["version"] = JsonFields::value(version);
    json["desktop_description"] = JsonFields::value(desktopDescription);
    return json;
}

}  // namespace tandrel
