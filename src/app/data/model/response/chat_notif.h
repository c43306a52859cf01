/*
 * Models a notification entry once for the mention, priority and acknowledgement feeds. The
 * template argument selects the message type carried inside RequestRaw, while the outer keys stay
 * the same. The schema is defined in the header because it is built per instantiation.
 */
#pragma once

#include <QString>
#include <optional>

#include "app/data/model/json_field.h"
#include "app/data/model/response/acknowledge_message.h"
#include "app/data/model/response/mention_message.h"
#include "app/data/model/response/priority_message.h"
#include "app/data/model/response/request_raw.h"

namespace tandrel {

// One notification of a chat feed; the three chat feeds differ only in the message variant.
template <class Message>
struct ChatNotif {
    std::optional<QString> id;
    std::optional<QString> channelId;
    std::optional<QString> name;
    std::optional<bool> isRead;
    // Message is the template parameter here, not the request struct of that name.
    std::optional<RequestRaw<Message>> requestRaw;

    static const json_field::Schema<ChatNotif>& schema() {
        using json_field::field;
        // Each instantiation has its own static schema, yet the label is "ChatNotif" in each, so
        // it does not tell the feeds apart.
        static const json_field::Schema<ChatNotif> schema{
            "ChatNotif",
            field<&ChatNotif::id>("id"),
            field<&ChatNotif::channelId>("channel_id"),
            field<&ChatNotif::name>("name"),
            field<&ChatNotif::isRead>("is_read"),
            field<&ChatNotif::requestRaw>("request_raw"),
        };
        return schema;
    }
    static ChatNotif fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

using NotifMention = ChatNotif<MentionMessage>;
using NotifPriority = ChatNotif<PriorityMessage>;
using NotifAcknowledge = ChatNotif<AcknowledgeMessage>;

}  // namespace tandrel
