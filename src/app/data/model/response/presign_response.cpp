/*
 * Maps a presigned post whose "headers" key has an entry in the table but no member behind it.
 */
#include "app/data/model/response/presign_response.h"

namespace tandrel {

namespace {

// "headers" is not kept: it is written back empty.
Json emptyObject() {
    return Json::object();
}

}  // namespace

// constant() binds "headers" to the function emptyObject() instead of a member pointer, so the
// value comes from that call and not from the struct.
const json_field::Schema<PresignResponse>& PresignResponse::schema() {
    using json_field::constant;
    using json_field::field;
    static const json_field::Schema<PresignResponse> schema{
        "PresignResponse",
        field<&PresignResponse::fields>("fields"),
        constant<PresignResponse, &emptyObject>("headers"),
        field<&PresignResponse::method>("method"),
        field<&PresignResponse::url>("url"),
    };
    return schema;
}

}  // namespace tandrel
