/*
 * Ties Mention to its JSON keys.
 */
#include "app/data/model/response/mention.h"

namespace tandrel {

const json_field::Schema<Mention>& Mention::schema() {
    using json_field::field;
    // Two members differ from their keys: fullName is "full_name" and end_ is "end".
    static const json_field::Schema<Mention> schema{
        "Mention",
        field<&Mention::id>("id"),
        field<&Mention::fullName>("full_name"),
        field<&Mention::start>("start"),
        field<&Mention::end_>("end"),
    };
    return schema;
}

}  // namespace tandrel
