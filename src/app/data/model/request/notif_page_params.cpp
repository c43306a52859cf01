#include "app/data/model/request/notif_page_params.h"

#include "app/data/model/json_field.h"

namespace tandrel {

NotifPageParams NotifPageParams::fromJson(const Json& json) {
    json_field::requireObject(json, "NotifPageParams");
    NotifPageParams record;
    record.page = json_field::read<qint64>(json, "page");
    record.perPage = json_field::read<qint64>(json, "per_page");
    return record;
}

Json NotifPageParams::toJson() const {
    Json json = Json::object();
    json_field::write(json, "page", page);
    json_field::write(json, "per_page", perPage);
    return json;
}

}  // namespace tandrel
