/*
 * Ties the members of User to their JSON keys in one table that User::fromJson and User::toJson
 * both work from.
 */
#include "app/data/model/response/user.h"

namespace tandrel {

const json_field::Schema<User>& User::schema() {
    using json_field::field;
    // Keys here are camelCase, unlike the snake_case of TaskActivityUser.
    static const json_field::Schema<User> schema{
        "User",
        field<&User::id>("id"),
        field<&User::eTag>("eTag"),
        field<&User::name>("name"),
        field<&User::email>("email"),
        field<&User::custom>("custom"),
        field<&User::updated>("updated"),
        field<&User::externalId>("externalId"),
        field<&User::profileUrl>("profileUrl"),
    };
    return schema;
}

}  // namespace tandrel
