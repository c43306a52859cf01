/*
 * Declares a query with one optional key, which is written as null, not left out, when no channel
 * is set.
 */
#include "app/data/model/request/count_unread_params.h"

namespace tandrel {

const json_field::Schema<CountUnreadParams>& CountUnreadParams::schema() {
    using json_field::field;
    static const json_field::Schema<CountUnreadParams> schema{
        "CountUnreadParams",
        field<&CountUnreadParams::channel>("channel"),
    };
    return schema;
}

}  // namespace tandrel
