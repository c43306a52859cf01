/*
 * Declares a schema without fields, so writing gives an empty JSON object.
 */
#include "app/data/model/request/get_profile_params.h"

namespace tandrel {

const json_field::Schema<GetProfileParams>& GetProfileParams::schema() {
    // Reading still requires a JSON object, but ignores its keys.
    static const json_field::Schema<GetProfileParams> schema{"GetProfileParams"};
    return schema;
}

}  // namespace tandrel
