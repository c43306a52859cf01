/*
 * Derives a conversation's name, avatar parts and sending id from channel data, keeping no state
 * of its own. The name and the avatar both branch on the same group test: a group is described by
 * its own fields, a direct chat by its target user. Missing optional data ends as empty strings.
 */
#include "app/modules/channel/controllers/conversation_rules.h"

namespace tandrel {

namespace {

QString textOr(const std::optional<QString>& text) { return text.value_or(QString()); }

}  // namespace

bool ConversationRules::isGroup(const Channel& channel) {
    return channel.id.contains(QLatin1String("group-"));
}

QString ConversationRules::name(const Channel& channel) {
    if (isGroup(channel)) {
        return channel.channelName;
    }
    if (channel.custom && channel.custom->targetUser) {
        return textOr(channel.custom->targetUser->name);
    }
    return {};
}

ConversationRules::AvatarParts ConversationRules::avatar(const Channel& channel) {
    if (!channel.custom) {
        return {};
    }
    const CustomChannel& custom = *channel.custom;
    if (isGroup(channel)) {
        return {textOr(custom.avatar), textOr(custom.colorLabel), textOr(custom.initialName)};
    }
    if (!custom.targetUser) {
        return {};
    }
    const ChannelUser& user = *custom.targetUser;
    // The picture needs only the target user; colour and initials stay empty when the user has no
    // custom data.
    AvatarParts parts{textOr(user.profileUrl), {}, {}};
    if (user.custom) {
        parts.colorLabel = textOr(user.custom->colorLabel);
        parts.initials = textOr(user.custom->initialName);
    }
    return parts;
}

QString ConversationRules::conversationId(const QString& channelId) {
    // "group-42" gives "42" and "single-7" gives "7". An id holding "single" but not "single-"
    // comes back whole, because only the full marker is searched for.
    const QString marker = channelId.contains(QLatin1String("single"))
                               ? QStringLiteral("single-")
                               : QStringLiteral("group-");
    const qsizetype at = channelId.indexOf(marker);
    return at < 0 ? channelId : channelId.mid(at + marker.size());
}

}  // namespace tandrel
