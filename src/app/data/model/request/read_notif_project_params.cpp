#include "app/data/model/request/read_notif_project_params.h"

#include "app/data/model/json_field.h"

namespace tandrel {

ReadNotifProjectParams ReadNotifProjectParams::fromJson(const Json& json) {
    json_field::requireObject(json, "ReadNotifProjectParams");
    ReadNotifProjectParams record;
    record.ids = json_field::read<std::vector<QString>>(json, "ids");
    return record;
}

Json ReadNotifProjectParams::toJson() const {
    Json json = Json::object();
    json_field::write(json, "ids", ids);
    return json;
}

}  // namespace tandrel
