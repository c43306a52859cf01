/*
 * Maps the "user" key, the middle level between SigninResponse and SigninUser.
 */
#include "app/data/model/response/signin_message.h"

namespace tandrel {

const json_field::Schema<SigninMessage>& SigninMessage::schema() {
    using json_field::field;
    static const json_field::Schema<SigninMessage> schema{
        "SigninMessage",
        field<&SigninMessage::user>("user"),
    };
    return schema;
}

}  // namespace tandrel
