/*
 * Maps a priority chat message, with the sender held as a nested User under "user".
 */
#include "app/data/model/response/priority_message.h"

namespace tandrel {

const json_field::Schema<PriorityMessage>& PriorityMessage::schema() {
    using json_field::field;
    // The two token keys, "temptoken" and "timetoken", differ by a few letters; swapping them
    // would still compile.
    static const json_field::Schema<PriorityMessage> schema{
        "PriorityMessage",
        field<&PriorityMessage::text>("text"),
        field<&PriorityMessage::type>("type"),
        field<&PriorityMessage::user>("user"),
        field<&PriorityMessage::priority>("priority"),
        field<&PriorityMessage::temptoken>("temptoken"),
        field<&PriorityMessage::timetoken>("timetoken"),
    };
    return schema;
}

}  // namespace tandrel
