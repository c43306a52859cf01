/*
 * Maps the Apple credentials to JSON, with userId under the snake case key "user_id", in a schema
 * shared by both directions.
 */
#include "app/data/model/request/signin_apple_params.h"

namespace tandrel {

const json_field::Schema<SigninAppleParams>& SigninAppleParams::schema() {
    using json_field::field;
    static const json_field::Schema<SigninAppleParams> schema{
        "SigninAppleParams",
        field<&SigninAppleParams::token>("token"),
        field<&SigninAppleParams::userId>("user_id"),
    };
    return schema;
}

}  // namespace tandrel
