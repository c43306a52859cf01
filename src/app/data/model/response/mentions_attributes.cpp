#include "app/data/model/response/mentions_attributes.h"

#include "app/data/model/json_field.h"

namespace tandrel {

MentionsAttributes MentionsAttributes::fromJson(const Json& json) {
    json_field::requireObject(json, "MentionsAttributes");
    MentionsAttributes record;
    record.mentionTo = json_field::read<QString>(json, "mention_to");
    return record;
}

Json MentionsAttributes::toJson() const {
    Json json = Json::object();
    json_field::write(json, "mention_to", mentionTo);
    return json;
}

}  // namespace tandrel
