#pragma once

#include <type_traits>

#include "app/data/model/response/chat_notif.h"
#include "app/modules/notif/widget/notif_row.h"
#include "app/modules/notif/widget/notif_time_text.h"

namespace tandrel {

// A row of a chat feed: the author's picture and name, "At " and the conversation, the time and
// the message text.
template <class Message>
class ItemNotifChat {
  public:
    explicit ItemNotifChat(const ChatNotif<Message>& item) : item_(item) {}

    // The conversation named after "At ". Priority and acknowledgement rows name a direct chat
    // after its other member, the author; mention rows always use the item's name.
    QString conversationName() const {
        if constexpr (!std::is_same_v<Message, MentionMessage>) {
            if (item_.channelId.value_or(QString()).contains(QStringLiteral("single"))) {
                return authorName();
            }
        }
        return item_.name.value_or(QString());
    }

    NotifRow row(const NotifTimeText& times) const {
        NotifRow row;
        row.read = item_.isRead.value_or(false);
        row.author = authorName();
        row.conversation = conversationName();
        if (const Message* message = this->message()) {
            row.text = message->text.value_or(QString());
            if (message->user) {
                row.avatarUrl = message->user->profileUrl.value_or(QString());
            }
        }
        if (item_.requestRaw) {
            row.time = times.chatTime(item_.requestRaw->timetoken.value_or(QString()));
        }
        return row;
    }

  private:
    const Message* message() const {
        return item_.requestRaw && item_.requestRaw->message ? &*item_.requestRaw->message
                                                             : nullptr;
    }

    QString authorName() const {
        const Message* message = this->message();
        return message && message->user ? message->user->name.value_or(QString()) : QString();
    }

    const ChatNotif<Message>& item_;
};

using ItemNotifMention = ItemNotifChat<MentionMessage>;
using ItemNotifPriority = ItemNotifChat<PriorityMessage>;
using ItemNotifAcknowledge = ItemNotifChat<AcknowledgeMessage>;

}  // namespace tandrel
