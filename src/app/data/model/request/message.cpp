/*
 * Maps a chat message to JSON and back through one schema.
 */
#include "app/data/model/request/message.h"

namespace tandrel {

const json_field::Schema<Message>& Message::schema() {
    using json_field::field;
    // Keep the entries in step with the struct, whose key order matters to other clients. Only
    // "file" carries Absent::omitted; image and video are optional too but do not.
    static const json_field::Schema<Message> schema{
        "Message",
        field<&Message::isShare>("is_share"),
        field<&Message::attachmentsAttributes>("attachments_attributes"),
        field<&Message::temptoken>("temptoken"),
        field<&Message::text>("text"),
        field<&Message::type>("type"),
        field<&Message::image>("image"),
        field<&Message::video>("video"),
        field<&Message::user>("user"),
        field<&Message::file, json_field::Absent::omitted>("file"),
    };
    return schema;
}

}  // namespace tandrel
