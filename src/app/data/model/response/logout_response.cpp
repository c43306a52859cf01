/*
 * Ties the sign-out answer to its JSON keys.
 */
#include "app/data/model/response/logout_response.h"

namespace tandrel {

const json_field::Schema<LogoutResponse>& LogoutResponse::schema() {
    using json_field::field;
    // Only messageTitle differs from its key, "message_title"; the other two are spelled alike.
    static const json_field::Schema<LogoutResponse> schema{
        "LogoutResponse",
        field<&LogoutResponse::status>("status"),
        field<&LogoutResponse::messageTitle>("message_title"),
        field<&LogoutResponse::message>("message"),
    };
    return schema;
}

}  // namespace tandrel
