#include "app/data/model/response/channel_user_custom.h"

#include "app/data/model/json_field.h"

namespace tandrel {

ChannelUserCustom ChannelUserCustom::fromJson(const Json& json) {
    json_field::requireObject(json, "ChannelUserCustom");
    ChannelUserCustom record;
    record.phone = json_field::read<QString>(json, "phone");
    record.status = json_field::read<QString>(json, "status");
    record.timezoneArea = json_field::read<QString>(json, "timezone_area");
    record.timezoneTime = json_field::read<QString>(json, "timezone_time");
    record.initialName = json_field::read<QString>(json, "initial_name");
    record.colorLabel = json_field::read<QString>(json, "color_label");
    return record;
}

Json ChannelUserCustom::toJson() const {
    Json json = Json::object();
    json["phone"] = phone ? json_field::Codec<QString>::write(*phone) : Json(nullptr);
    json["status"] = status ? json_field::Codec<QString>::write(*status) : Json(nullptr);
    json["timezone_area"] = timezoneArea ? json_field::Codec<QString>::write(*timezoneArea) : Json(nullptr);
    json["timezone_time"] = timezoneTime ? json_field::Codec<QString>::write(*timezoneTime) : Json(nullptr);
    json["initial_name"] = initialName ? json_field::Codec<QString>::write(*initialName) : Json(nullptr);
    json["color_label"] = colorLabel ? json_field::Codec<QString>::write(*colorLabel) : Json(nullptr);
    return json;
}

}  // namespace tandrel
