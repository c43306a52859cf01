/*
 * Ties Mentions to its JSON keys.
 */
#include "app/data/model/response/mentions.h"

namespace tandrel {

const json_field::Schema<Mentions>& Mentions::schema() {
    using json_field::field;
    // The name is under "name" here, while Mention reads it from "full_name"; the two types cannot
    // share a table.
    static const json_field::Schema<Mentions> schema{
        "Mentions",
        field<&Mentions::id>("id"),
        field<&Mentions::end_>("end"),
        field<&Mentions::name>("name"),
        field<&Mentions::type>("type"),
        field<&Mentions::start>("start"),
    };
    return schema;
}

}  // namespace tandrel
