/*
 * Maps the e-mail and password to the keys that toJson() produces for the query and fromJson()
 * reads back.
 */
#include "app/data/model/request/signin_params.h"

namespace tandrel {

const json_field::Schema<SigninParams>& SigninParams::schema() {
    using json_field::field;
    static const json_field::Schema<SigninParams> schema{
        "SigninParams",
        field<&SigninParams::email>("email"),
        field<&SigninParams::password>("password"),
    };
    return schema;
}

}  // namespace tandrel
