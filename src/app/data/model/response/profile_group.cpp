/*
 * Maps a group whose "sub_groups" entry holds further ProfileGroup values, so one table describes
 * each level of nesting.
 */
#include "app/data/model/response/profile_group.h"

namespace tandrel {

const json_field::Schema<ProfileGroup>& ProfileGroup::schema() {
    using json_field::field;
    // Nothing in this initialiser may call schema() again, because re-entering a static while it
    // is being built is undefined behaviour.
    static const json_field::Schema<ProfileGroup> schema{
        "ProfileGroup",
        field<&ProfileGroup::createdAt>("created_at"),
        field<&ProfileGroup::updatedAt>("updated_at"),
        field<&ProfileGroup::subGroups>("sub_groups"),
        field<&ProfileGroup::id>("id"),
        field<&ProfileGroup::name>("name"),
        field<&ProfileGroup::userCount>("user_count"),
        field<&ProfileGroup::initialName>("initial_name"),
        field<&ProfileGroup::avatar>("avatar"),
    };
    return schema;
}

}  // namespace tandrel
