/*
 * Maps a conversation to JSON, with the details of its last message flattened into keys beside the
 * channel's own.
 */
#include "app/data/model/response/channel.h"

namespace tandrel {

const json_field::Schema<Channel>& Channel::schema() {
    using json_field::field;
    // Prefixes vary between the keys: the text and type use "last_message", while time token,
    // sender and system flag use "message_". Copy the spelling exactly when adding one.
    static const json_field::Schema<Channel> schema{
        "Channel",
        field<&Channel::id>("id"),
        field<&Channel::channelName>("channel_name"),
        field<&Channel::name>("name"),
        field<&Channel::description>("description"),
        field<&Channel::lastMessage>("last_message"),
        field<&Channel::lastMessageType>("last_message_type"),
        field<&Channel::messageTimetoken>("message_timetoken"),
        field<&Channel::messageUserId>("message_user_id"),
        field<&Channel::messageUserName>("message_user_name"),
        field<&Channel::messageSystemMessage>("message_system_message"),
        field<&Channel::custom>("custom"),
        field<&Channel::created>("created"),
        field<&Channel::updated>("updated"),
    };
    return schema;
}

}  // namespace tandrel
