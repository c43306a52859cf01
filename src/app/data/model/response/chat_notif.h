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
    std::optional<QString> id;                      // "id"
    std::optional<QString> channelId;               // "channel_id"
    std::optional<QString> name;                    // "name"
    std::optional<bool> isRead;                     // "is_read"
    std::optional<RequestRaw<Message>> requestRaw;  // "request_raw"

    static ChatNotif fromJson(const Json& json) {
        json_field::requireObject(json, "ChatNotif");
        ChatNotif record;
        record.id = json_field::read<QString>(json, "id");
        record.channelId = json_field::read<QString>(json, "channel_id");
        record.name = json_field::read<QString>(json, "name");
        record.isRead = json_field::read<bool>(json, "is_read");
        record.requestRaw = json_field::read<RequestRaw<Message>>(json, "request_raw");
        return record;
    }

    Json toJson() const {
        Json json = Json::object();
        json_field::write(json, "id", id);
        json_field::write(json, "channel_id", channelId);
        json_field::write(json, "name", name);
        json_field::write(json, "is_read", isRead);
        json_field::write(json, "request_raw", requestRaw);
        return json;
    }
};

using NotifMention = ChatNotif<MentionMessage>;
using NotifPriority = ChatNotif<PriorityMessage>;
using NotifAcknowledge = ChatNotif<AcknowledgeMessage>;

}  // namespace tandrel
