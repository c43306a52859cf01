#include "app/data/model/response/custom.h"

#include "app/data/model/json_field.h"

namespace tandrel {

Custom Custom::fromJson(const Json& json) {
    json_field::requireObject(json, "Custom");
    Custom record;
    record.phone = json_field::read<QString>(json, "phone");
    record.status = json_field::read<QString>(json, "status");
    record.availability = json_field::read<QString>(json, "availability");
    record.timezoneArea = json_field::read<QString>(json, "timezone_area");
    record.timezoneTime = json_field::read<QString>(json, "timezone_time");
    return record;
}

Json Custom::toJson() const {
    Json json = Json::object();
    json_field::write(json, "phone", phone);
    json_field::write(json, "status", status);
    json_field::write(json, "availability", availability);
    json_field::write(json, "timezone_area", timezoneArea);
    json_field::write(json, "timezone_time", timezoneTime);
    return json;
}

}  // namespace tandrel
