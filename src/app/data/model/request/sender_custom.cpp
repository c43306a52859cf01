/*
 * Maps the sender's three profile details to JSON; SenderUser nests this type under "custom" and
 * fills it from the stored user.
 */
#include "app/data/model/request/sender_custom.h"

namespace tandrel {

const json_field::Schema<SenderCustom>& SenderCustom::schema() {
    using json_field::field;
    static const json_field::Schema<SenderCustom> schema{
        "SenderCustom",
        field<&SenderCustom::availability>("availability"),
        field<&SenderCustom::phone>("phone"),
        field<&SenderCustom::status>("status"),
    };
    return schema;
}

}  // namespace tandrel
