/*
 * Maps the three text keys of a read-mark answer.
 */
#include "app/data/model/response/read_notif_project_response.h"

namespace tandrel {

const json_field::Schema<ReadNotifProjectResponse>& ReadNotifProjectResponse::schema() {
    using json_field::field;
    // "message" is plain text here, whereas the same key in SigninResponse holds an object, so the
    // types aren't interchangeable.
    static const json_field::Schema<ReadNotifProjectResponse> schema{
        "ReadNotifProjectResponse",
        field<&ReadNotifProjectResponse::status>("status"),
        field<&ReadNotifProjectResponse::messageTitle>("message_title"),
        field<&ReadNotifProjectResponse::message>("message"),
    };
    return schema;
}

}  // namespace tandrel
