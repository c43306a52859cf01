/*
 * Ties the profile answer to its single JSON key.
 */
#include "app/data/model/response/get_profile_response.h"

namespace tandrel {

const json_field::Schema<GetProfileResponse>& GetProfileResponse::schema() {
    using json_field::field;
    // Constructed once, on the first call, then shared by later ones.
    static const json_field::Schema<GetProfileResponse> schema{
        "GetProfileResponse",
        field<&GetProfileResponse::user>("user"),
    };
    return schema;
}

}  // namespace tandrel
