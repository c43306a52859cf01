/*
 * Maps the update information to JSON, with desktopDescription under the key
 * "desktop_description", through a schema shared by reading and writing.
 */
#include "app/data/model/response/check_update_response.h"

namespace tandrel {

const json_field::Schema<CheckUpdateResponse>& CheckUpdateResponse::schema() {
    using json_field::field;
    static const json_field::Schema<CheckUpdateResponse> schema{
        "CheckUpdateResponse",
        field<&CheckUpdateResponse::version>("version"),
        field<&CheckUpdateResponse::desktopDescription>("desktop_description"),
    };
    return schema;
}

}  // namespace tandrel
