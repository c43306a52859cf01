#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/response/channel_user.h"
#include "app/data/model/response/creator.h"
#include "platform/json.h"

namespace tandrel {

// Details of a conversation.
struct CustomChannel {
    std::optional<QString> avatar;
    std::optional<Creator> creator;
    std::optional<ChannelUser> targetUser;  // "target_user"
    std::optional<QString> groupId;  // "group_id"
    std::optional<QString> groupLink;  // "group_link"
    std::optional<QString> chatGroupType;  // "chat_group_type"
    std::optional<QString> codeInternal;  // "code_internal"
    std::optional<QString> codeExternal;  // "code_external"
    std::optional<QString> qrCodeInternal;  // "qr_code_internal"
    std::optional<QString> qrCodeExternal;  // "qr_code_external"
    std::optional<QString> shareInternalUrl;  // "share_internal_url"
    std::optional<QString> shareExternalUrl;  // "share_external_url"
    std::optional<QString> initialName;  // "initial_name"
    std::optional<QString> colorLabel;  // "color_label"
    std::optional<bool> favorite;
    std::optional<QString> lastRead;  // "last_read"
    std::optional<bool> mute;
    std::optional<int> unread;
    std::optional<bool> isAdmin;
    std::optional<QString> status;
    std::optional<QString> joinedAt;  // "joined_at"
    std::optional<bool> hasMessage;
    std::optional<bool> hasMention;  // "has_mention"
    std::optional<bool> hasPriority;  // "has_priority"
    std::optional<bool> hasAcknowledge;  // "has_acknowledge"
    std::optional<QString> conversationStatus;  // "conversation_status"
    std::optional<QString> chatGroupStatus;  // "chat_group_status"
    std::optional<bool> keepHistory;  // "keep_history"
    std::optional<bool> userAvailable;  // "user_available"
    std::optional<bool> isUserRemovedFromWorkspace;  // "is_user_removed_from_workspace"
    std::optional<bool> isUserRemovedFromExternalGroup;  // "is_user_removed_from_external_group"
    std::optional<QString> firstMemberType;  // "first_member_type"
    std::optional<QString> lastMemberType;  // "last_member_type"
    std::optional<bool> validChat;  // "valid_chat"

    static CustomChannel fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
