#include "app/data/model/response/pubnub_custom.h"

#include "app/data/model/json_fields.h"

namespace tandrel {

PubnubCustom PubnubCustom::fromJson(const Json& input) {
    const Json& json = JsonFields::object(input, "PubnubCustom");
    PubnubCustom record;
    record.availability = JsonFields::text(json, "availability");
    record.colorLabel = JsonFields::text(json, "color_label");
    record.initialName = JsonFields::text(json, "initial_name");
    record.phone = JsonFields::text(json, "phone");
    record.status = JsonFields::text(json, "status");
    record.timezoneArea = JsonFields::text(json, "timezone_area");
    record.timezoneTime = JsonFields::text(json, "timezone_time");
    return record;
}

Json PubnubCustom::toJson() const {
    Json json = Json::object();
    json["availability"] = JsonFields::value(availability);
    json["color_label"] = JsonFields::value(colorLabel);
    json["initial_name"] = JsonFields::value(initialName);
    json["phone"] = JsonFields::value(phone);
    json["status"] = JsonFields::value(status);
    json["timezone_area"] = JsonFields::value(timezoneArea);
    json["timezone_time"] = JsonFields::value(timezoneTime);
    return json;
}

}  // namespace tandrel
