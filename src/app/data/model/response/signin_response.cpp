/*
 * Maps the outer level of a sign-in answer; "message" leads to SigninMessage and from there to
 * "user", while "message_title" is text.
 */
#include "app/data/model/response/signin_response.h"

namespace tandrel {

const json_field::Schema<SigninResponse>& SigninResponse::schema() {
    using json_field::field;
    static const json_field::Schema<SigninResponse> schema{
        "SigninResponse",
        field<&SigninResponse::status>("status"),
        field<&SigninResponse::messageTitle>("message_title"),
        field<&SigninResponse::message>("message"),
    };
    return schema;
}

}  // namespace tandrel
