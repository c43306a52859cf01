/*
 * Maps the unread counters to the keys "unread" and "total_unread"; the schema is built on the
 * first call and then reused.
 */
#include "app/data/model/response/count_unread_response.h"

namespace tandrel {

const json_field::Schema<CountUnreadResponse>& CountUnreadResponse::schema() {
    using json_field::field;
    static const json_field::Schema<CountUnreadResponse> schema{
        "CountUnreadResponse",
        field<&CountUnreadResponse::unread>("unread"),
        field<&CountUnreadResponse::totalUnread>("total_unread"),
    };
    return schema;
}

}  // namespace tandrel
