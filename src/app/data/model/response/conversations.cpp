/*
 * Maps a project's linked conversation to JSON, keeping three identifying keys apart: "id",
 * "pn_channel_id" and "channel_name".
 */
#include "app/data/model/response/conversations.h"

namespace tandrel {

const json_field::Schema<Conversations>& Conversations::schema() {
    using json_field::field;
    // The key strings must match the JSON exactly; the compiler checks the member pointers alone.
    static const json_field::Schema<Conversations> schema{
        "Conversations",
        field<&Conversations::createdAt>("created_at"),
        field<&Conversations::updatedAt>("updated_at"),
        field<&Conversations::id>("id"),
        field<&Conversations::pnChannelId>("pn_channel_id"),
        field<&Conversations::channelName>("channel_name"),
        field<&Conversations::name>("name"),
    };
    return schema;
}

}  // namespace tandrel
