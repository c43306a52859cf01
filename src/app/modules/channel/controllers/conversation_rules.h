#pragma once

#include <QString>

#include "app/data/model/response/channel.h"

namespace tandrel {

// How a conversation is named, pictured and addressed, for rows and chips alike.
class ConversationRules {
  public:
    struct AvatarParts {
        QString imageUrl;
        QString colorLabel;
        QString initials;
    };

    static bool isGroup(const Channel& channel);
    // The group's name, or the other member's name for a direct chat; empty when missing.
    static QString name(const Channel& channel);
    static AvatarParts avatar(const Channel& channel);
    // The id the send expects: the text after "single-" for a direct chat, after "group-"
    // otherwise; an id with neither marker is sent as it is.
    static QString conversationId(const QString& channelId);
};

}  // namespace tandrel
