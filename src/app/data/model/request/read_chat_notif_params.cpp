/*
 * Maps the read mark to JSON; "conversationId" is camel case here, unlike the snake case
 * "conversation_ids" in SendMessageParams, so keep the spelling.
 */
#include "app/data/model/request/read_chat_notif_params.h"

namespace tandrel {

const json_field::Schema<ReadChatNotifParams>& ReadChatNotifParams::schema() {
    using json_field::field;
    static const json_field::Schema<ReadChatNotifParams> schema{
        "ReadChatNotifParams",
        field<&ReadChatNotifParams::conversationId>("conversationId"),
        field<&ReadChatNotifParams::timetoken>("timetoken"),
    };
    return schema;
}

}  // namespace tandrel
