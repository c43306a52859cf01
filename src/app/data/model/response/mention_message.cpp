/*
 * Maps a mention notification's message to and from JSON, nested records and lists included.
 */
#include "app/data/model/response/mention_message.h"

namespace tandrel {

const json_field::Schema<MentionMessage>& MentionMessage::schema() {
    using json_field::field;
    // The keys mix singular and plural: "mentions" and "mentions_attributes", but
    // "mention_user_ids". "temptoken" has no underscore, so no single naming rule yields them all.
    static const json_field::Schema<MentionMessage> schema{
        "MentionMessage",
        field<&MentionMessage::text>("text"),
        field<&MentionMessage::type>("type"),
        field<&MentionMessage::user>("user"),
        field<&MentionMessage::mentions>("mentions"),
        field<&MentionMessage::temptoken>("temptoken"),
        field<&MentionMessage::mentionUserIds>("mention_user_ids"),
        field<&MentionMessage::mentionsAttributes>("mentions_attributes"),
        field<&MentionMessage::mentionChatSubGroupIds>("mention_chat_sub_group_ids"),
    };
    return schema;
}

}  // namespace tandrel
