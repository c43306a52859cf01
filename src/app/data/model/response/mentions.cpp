#include "app/data/model/response/mentions.h"

#include "app/data/model/json_field.h"

namespace tandrel {

Mentions Mentions::fromJson(const Json& json) {
    json_field::requireObject(json, "Mentions");
    Mentions record;
    record.id = json_field::read<QString>(json, "id");
    record.end_ = json_field::read<qint64>(json, "end");
    record.name = json_field::read<QString>(json, "name");
    record.type = json_field::read<QString>(json, "type");
    record.start = json_field::read<qint64>(json, "start");
    return record;
}

Json Mentions::toJson() const {
    Json json = Json::object();
    json_field::write(json, "id", id);
    json_field::write(json, "end", end_);
    json_field::write(json, "name", name);
    json_field::write(json, "type", type);
    json_field::write(json, "start", start);
    return json;
}

}  // namespace tandrel
