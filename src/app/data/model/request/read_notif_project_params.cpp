/*
 * Maps the list of notification ids to the single key "ids", shared by fromJson() and toJson() as
 * one table.
 */
#include "app/data/model/request/read_notif_project_params.h"

namespace tandrel {

const json_field::Schema<ReadNotifProjectParams>& ReadNotifProjectParams::schema() {
    using json_field::field;
    static const json_field::Schema<ReadNotifProjectParams> schema{
        "ReadNotifProjectParams",
        field<&ReadNotifProjectParams::ids>("ids"),
    };
    return schema;
}

}  // namespace tandrel
