/*
 * Maps a chat identity and nests its custom fields under "custom".
 */
#include "app/data/model/response/pubnub_object.h"

namespace tandrel {

const json_field::Schema<PubnubObject>& PubnubObject::schema() {
    using json_field::Absent;
    using json_field::field;
    // Keys such as "externalId" and "eTag" are camelCase, unlike the snake_case of the other
    // tables, so don't normalise them. "custom" alone is marked Absent::omitted here.
    static const json_field::Schema<PubnubObject> schema{
        "PubnubObject",
        field<&PubnubObject::id>("id"),
        field<&PubnubObject::name>("name"),
        field<&PubnubObject::externalId>("externalId"),
        field<&PubnubObject::profileUrl>("profileUrl"),
        field<&PubnubObject::email>("email"),
        field<&PubnubObject::custom, Absent::omitted>("custom"),
        field<&PubnubObject::updated>("updated"),
        field<&PubnubObject::eTag>("eTag"),
    };
    return schema;
}

}  // namespace tandrel
