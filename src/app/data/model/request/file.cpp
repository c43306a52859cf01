#include "app/data/model/request/file.h"

#include "app/data/model/json_field.h"

namespace tandrel {

File File::fromJson(const Json& json) {
    json_field::requireObject(json, "File");
    File record;
    record.name = json_field::require<QString>(json, "name");
    record.url = json_field::require<QString>(json, "url");
    return record;
}

Json File::toJson() const {
    Json json = Json::object();
    json["name"] = json_field::Codec<QString>::write(name);
    json["url"] = json_field::Codec<QString>::write(url);
    return json;
}

}  // namespace tandrel
