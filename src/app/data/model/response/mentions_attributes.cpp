/*
 * Ties MentionsAttributes to its JSON key.
 */
#include "app/data/model/response/mentions_attributes.h"

namespace tandrel {

const json_field::Schema<MentionsAttributes>& MentionsAttributes::schema() {
    using json_field::field;
    // The key is "mention_to", singular, although the type's name is plural.
    static const json_field::Schema<MentionsAttributes> schema{
        "MentionsAttributes",
        field<&MentionsAttributes::mentionTo>("mention_to"),
    };
    return schema;
}

}  // namespace tandrel
