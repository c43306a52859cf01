/*
 * Maps the Google token to the key "token", the same key SigninAppleParams uses for its own token.
 */
#include "app/data/model/request/signin_google_params.h"

namespace tandrel {

const json_field::Schema<SigninGoogleParams>& SigninGoogleParams::schema() {
    using json_field::field;
    static const json_field::Schema<SigninGoogleParams> schema{
        "SigninGoogleParams",
        field<&SigninGoogleParams::token>("token"),
    };
    return schema;
}

}  // namespace tandrel
