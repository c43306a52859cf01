/*
 * Maps the message of an acknowledgement request to JSON, including the nested user.
 */
#include "app/data/model/response/acknowledge_message.h"

namespace tandrel {

const json_field::Schema<AcknowledgeMessage>& AcknowledgeMessage::schema() {
    using json_field::field;
    // The entries bind by member pointer, so their order need not match the struct, but a renamed
    // key changes reading and writing together.
    static const json_field::Schema<AcknowledgeMessage> schema{
        "AcknowledgeMessage",
        field<&AcknowledgeMessage::text>("text"),
        field<&AcknowledgeMessage::type>("type"),
        field<&AcknowledgeMessage::user>("user"),
        field<&AcknowledgeMessage::temptoken>("temptoken"),
        field<&AcknowledgeMessage::acknowledge>("acknowledge"),
        field<&AcknowledgeMessage::timetoken>("timetoken"),
    };
    return schema;
}

}  // namespace tandrel
