#include "app/data/model/response/count_unread_response.h"

#include "app/data/model/json_field.h"

namespace tandrel {

CountUnreadResponse CountUnreadResponse::fromJson(const Json& json) {
    json_field::requireObject(json, "CountUnreadResponse");
    CountUnreadResponse record;
    record.unread = json_field::read<bool>(json, "unread");
    record.totalUnread = json_field::read<qint64>(json, "total_unread");
    return record;
}

Json CountUnreadResponse::toJson() const {
    Json json = Json::object();
    json_field::write(json, "unread", unread);
    json_field::write(json, "total_unread", totalUnread);
    return json;
}

}  // namespace tandrel
