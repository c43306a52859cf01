#include "app/data/model/request/sender_custom.h"

#include "app/data/model/json_field.h"

namespace tandrel {

SenderCustom SenderCustom::fromJson(const Json& json) {
    json_field::requireObject(json, "SenderCustom");
    SenderCustom record;
    record.availability = json_field::read<QString>(json, "availability");
    record.phone = json_field::read<QString>(json, "phone");
    record.status = json_field::read<QString>(json, "status");
    return record;
}

Json SenderCustom::toJson() const {
    Json json = Json::object();
    json["availability"] = availability ? json_field::Codec<QString>::write(*availability) : Json(nullptr);
    json["phone"] = phone ? json_field::Codec<QString>::write(*phone) : Json(nullptr);
    json["status"] = status ? json_field::Codec<QString>::write(*status) : Json(nullptr);
    return json;
}

}  // namespace tandrel
