#include "app/data/model/request/count_unread_params.h"

#include "app/data/model/json_field.h"

namespace tandrel {

CountUnreadParams CountUnreadParams::fromJson(const Json& json) {
    json_field::requireObject(json, "CountUnreadParams");
    CountUnreadParams record;
    record.channel = json_field::read<QString>(json, "channel");
    return record;
}

Json CountUnreadParams::toJson() const {
    Json json = Json::object();
    json_field::write(json, "channel", channel);
    return json;
}

}  // namespace tandrel
