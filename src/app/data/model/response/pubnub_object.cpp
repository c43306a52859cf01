#include "app/data/model/response/pubnub_object.h"

#include "app/data/model/json_fields.h"

namespace tandrel {

PubnubObject PubnubObject::fromJson(const Json& input) {
    const Json& json = JsonFields::object(input, "PubnubObject");
    PubnubObject record;
    record.id = JsonFields::text(json, "id");
    record.name = JsonFields::text(json, "name");
    record.externalId = JsonFields::text(json, "externalId");
    record.profileUrl = JsonFields::text(json, "profileUrl");
    record.email = JsonFields::text(json, "email");
    if (auto child = JsonFields::child(json, "custom")) {
        record.custom = PubnubCustom::fromJson(*child);
    }
    record.updated = JsonFields::text(json, "updated");
    record.eTag = JsonFields::text(json, "eTag");
    return record;
}

Json PubnubObject::toJson() const {
    Json json = Json::object();
    json["id"] = JsonFields::value(id);
    json["name"] = JsonFields::value(name);
    json["externalId"] = JsonFields::value(externalId);
    json["profileUrl"] = JsonFields::value(profileUrl);
    json["email"] = JsonFields::value(email);
    if (custom) {
        json["custom"] = custom->toJson();
    }
    json["updated"] = JsonFields::value(updated);
    json["eTag"] = JsonFields::value(eTag);
    return json;
}

}  // namespace tandrel
