/*
 * Binds Creator to its JSON keys in one table.
 */
#include "app/data/model/response/creator.h"

namespace tandrel {

const json_field::Schema<Creator>& Creator::schema() {
    using json_field::field;
    // Built on the first call and reused afterwards, so the returned reference stays good until
    // static destruction. The keys are camelCase, as in "externalId".
    static const json_field::Schema<Creator> schema{
        "Creator",
        field<&Creator::id>("id"),
        field<&Creator::name>("name"),
        field<&Creator::externalId>("externalId"),
        field<&Creator::profileUrl>("profileUrl"),
        field<&Creator::email>("email"),
        field<&Creator::custom>("custom"),
        field<&Creator::created>("created"),
        field<&Creator::updated>("updated"),
    };
    return schema;
}

}  // namespace tandrel
