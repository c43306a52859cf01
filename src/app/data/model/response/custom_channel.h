/*
 * Holds one conversation's details as a value, with JSON conversion in both directions driven by
 * schema(). Every member is optional, so a reader must tell an unset flag from a false one before
 * acting on it.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/response/channel_user.h"
#include "app/data/model/response/creator.h"

namespace tandrel {

// Details of a conversation.
struct CustomChannel {
    std::optional<QString> avatar;
    // Stored by value inside the optional, which needs the complete type; a forward declaration in
    // place of the include would not compile.
    std::optional<Creator> creator;
    std::optional<ChannelUser> targetUser;
    std::optional<QString> groupId;
    std::optional<QString> groupLink;
    std::optional<QString> chatGroupType;
    std::optional<QString> codeInternal;
    std::optional<QString> codeExternal;
    std::optional<QString> qrCodeInternal;
    std::optional<QString> qrCodeExternal;
    std::optional<QString> shareInternalUrl;
    std::optional<QString> shareExternalUrl;
    std::optional<QString> initialName;
    std::optional<QString> colorLabel;
    std::optional<bool> favorite;
    // Kept as text; nothing here parses it into a time.
    std::optional<QString> lastRead;
    std::optional<bool> mute;
    // A number among flags: unset and 0 are different states, and testing the optional itself is
    // true even for 0.
    std::optional<int> unread;
    std::optional<bool> isAdmin;
    std::optional<QString> status;
    std::optional<QString> joinedAt;
    std::optional<bool> hasMessage;
    std::optional<bool> hasMention;
    std::optional<bool> hasPriority;
    std::optional<bool> hasAcknowledge;
    std::optional<QString> conversationStatus;
    std::optional<QString> chatGroupStatus;
    std::optional<bool> keepHistory;
    std::optional<bool> userAvailable;
    std::optional<bool> isUserRemovedFromWorkspace;
    std::optional<bool> isUserRemovedFromExternalGroup;
    std::optional<QString> firstMemberType;
    std::optional<QString> lastMemberType;
    std::optional<bool> validChat;

    static const json_field::Schema<CustomChannel>& schema();
    static CustomChannel fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
