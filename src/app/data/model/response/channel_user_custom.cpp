/*
 * Maps a conversation member's profile details to snake case keys; ChannelUser nests the result
 * under "custom".
 */
#include "app/data/model/response/channel_user_custom.h"

namespace tandrel {

const json_field::Schema<ChannelUserCustom>& ChannelUserCustom::schema() {
    using json_field::field;
    // A function-local static is initialized once, even when several threads make the first call
    // together.
    static const json_field::Schema<ChannelUserCustom> schema{
        "ChannelUserCustom",
        field<&ChannelUserCustom::phone>("phone"),
        field<&ChannelUserCustom::status>("status"),
        field<&ChannelUserCustom::timezoneArea>("timezone_area"),
        field<&ChannelUserCustom::timezoneTime>("timezone_time"),
        field<&ChannelUserCustom::initialName>("initial_name"),
        field<&ChannelUserCustom::colorLabel>("color_label"),
    };
    return schema;
}

}  // namespace tandrel
