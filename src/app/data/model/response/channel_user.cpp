/*
 * Maps the other member of a direct chat to JSON; "eTag", "externalId" and "profileUrl" are camel
 * case, unlike the snake case keys of the nested "custom" object.
 */
#include "app/data/model/response/channel_user.h"

namespace tandrel {

const json_field::Schema<ChannelUser>& ChannelUser::schema() {
    using json_field::field;
    static const json_field::Schema<ChannelUser> schema{
        "ChannelUser",
        field<&ChannelUser::id>("id"),
        field<&ChannelUser::eTag>("eTag"),
        field<&ChannelUser::name>("name"),
        field<&ChannelUser::email>("email"),
        field<&ChannelUser::custom>("custom"),
        field<&ChannelUser::updated>("updated"),
        field<&ChannelUser::externalId>("externalId"),
        field<&ChannelUser::profileUrl>("profileUrl"),
    };
    return schema;
}

}  // namespace tandrel
