/*
 * Pairs the page number and page size with their JSON keys, in a table the four feed aliases
 * share.
 */
#include "app/data/model/request/notif_page_params.h"

namespace tandrel {

const json_field::Schema<NotifPageParams>& NotifPageParams::schema() {
    using json_field::field;
    static const json_field::Schema<NotifPageParams> schema{
        "NotifPageParams",
        field<&NotifPageParams::page>("page"),
        field<&NotifPageParams::perPage>("per_page"),
    };
    return schema;
}

}  // namespace tandrel
