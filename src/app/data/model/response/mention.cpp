#include "app/data/model/response/mention.h"

#include "app/data/model/json_field.h"

namespace tandrel {

Mention Mention::fromJson(const Json& json) {
    json_field::requireObject(json, "Mention");
    Mention record;
    record.id = json_field::read<QString>(json, "id");
    record.fullName = json_field::read<QString>(json, "full_name");
    record.start = json_field::read<qint64>(json, "start");
    record.end_ = json_field::read<qint64>(json, "end");
    return record;
}

Json Mention::toJson() const {
    Json json = Json::object();
    json_field::write(json, "id", id);
    json_field::write(json, "full_name", fullName);
    json_field::write(json, "start", start);
    json_field::write(json, "end", end_);
    return json;
}

}  // namespace tandrel
