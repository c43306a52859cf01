#include "app/data/model/response/custom_channel.h"

#include "app/data/model/json_field.h"

namespace tandrel {

CustomChannel CustomChannel::fromJson(const Json& json) {
    json_field::requireObject(json, "CustomChannel");
    CustomChannel record;
    record.avatar = json_field::read<QString>(json, "avatar");
    record.creator = json_field::read<Creator>(json, "creator");
    record.targetUser = json_field::read<ChannelUser>(json, "target_user");
    record.groupId = json_field::read<QString>(json, "group_id");
    record.groupLink = json_field::read<QString>(json, "group_link");
    record.chatGroupType = json_field::read<QString>(json, "chat_group_type");
    record.codeInternal = json_field::read<QString>(json, "code_internal");
    record.codeExternal = json_field::read<QString>(json, "code_external");
    record.qrCodeInternal = json_field::read<QString>(json, "qr_code_internal");
    record.qrCodeExternal = json_field::read<QString>(json, "qr_code_external");
    record.shareInternalUrl = json_field::read<QString>(json, "share_internal_url");
    record.shareExternalUrl = json_field::read<QString>(json, "share_external_url");
    record.initialName = json_field::read<QString>(json, "initial_name");
    record.colorLabel = json_field::read<QString>(json, "color_label");
    record.favorite = json_field::read<bool>(json, "favorite");
    record.lastRead = json_field::read<QString>(json, "last_read");
    record.mute = json_field::read<bool>(json, "mute");
    record.unread = json_field::read<int>(json, "unread");
    record.isAdmin = json_field::read<bool>(json, "isAdmin");
    record.status = json_field::read<QString>(json, "status");
    record.joinedAt = json_field::read<QString>(json, "joined_at");
    record.hasMessage = json_field::read<bool>(json, "hasMessage");
    record.hasMention = json_field::read<bool>(json, "has_mention");
    record.hasPriority = json_field::read<bool>(json, "has_priority");
    record.hasAcknowledge = json_field::read<bool>(json, "has_acknowledge");
    record.conversationStatus = json_field::read<QString>(json, "conversation_status");
    record.chatGroupStatus = json_field::read<QString>(json, "chat_group_status");
    record.keepHistory = json_field::read<bool>(json, "keep_history");
    record.userAvailable = json_field::read<bool>(json, "user_available");
    record.isUserRemovedFromWorkspace = json_field::read<bool>(json, "is_user_removed_from_workspace");
    record.isUserRemovedFromExternalGroup = json_field::read<bool>(json, "is_user_removed_from_external_group");
    record.firstMemberType = json_field::read<QString>(json, "first_member_type");
    record.lastMemberType = json_field::read<QString>(json, "last_member_type");
    record.validChat = json_field::read<bool>(json, "valid_chat");
    return record;
}

Json CustomChannel::toJson() const {
    Json json = Json::object();
    json["avatar"] = avatar ? json_field::Codec<QString>::write(*avatar) : Json(nullptr);
    json["creator"] = creator ? json_field::Codec<Creator>::write(*creator) : Json(nullptr);
    json["target_user"] = targetUser ? json_field::Codec<ChannelUser>::write(*targetUser) : Json(nullptr);
    json["group_id"] = groupId ? json_field::Codec<QString>::write(*groupId) : Json(nullptr);
    json["group_link"] = groupLink ? json_field::Codec<QString>::write(*groupLink) : Json(nullptr);
    json["chat_group_type"] = chatGroupType ? json_field::Codec<QString>::write(*chatGroupType) : Json(nullptr);
    json["code_internal"] = codeInternal ? json_field::Codec<QString>::write(*codeInternal) : Json(nullptr);
    json["code_external"] = codeExternal ? json_field::Codec<QString>::write(*codeExternal) : Json(nullptr);
    json["qr_code_internal"] = qrCodeInternal ? json_field::Codec<QString>::write(*qrCodeInternal) : Json(nullptr);
    json["qr_code_external"] = qrCodeExternal ? json_field::Codec<QString>::write(*qrCodeExternal) : Json(nullptr);
    json["share_internal_url"] = shareInternalUrl ? json_field::Codec<QString>::write(*shareInternalUrl) : Json(nullptr);
    json["share_external_url"] = shareExternalUrl ? json_field::Codec<QString>::write(*shareExternalUrl) : Json(nullptr);
    json["initial_name"] = initialName ? json_field::Codec<QString>::write(*initialName) : Json(nullptr);
    json["color_label"] = colorLabel ? json_field::Codec<QString>::write(*colorLabel) : Json(nullptr);
    json["favorite"] = favorite ? json_field::Codec<bool>::write(*favorite) : Json(nullptr);
    json["last_read"] = lastRead ? json_field::Codec<QString>::write(*lastRead) : Json(nullptr);
    json["mute"] = mute ? json_field::Codec<bool>::write(*mute) : Json(nullptr);
    json["unread"] = unread ? json_field::Codec<int>::write(*unread) : Json(nullptr);
    json["isAdmin"] = isAdmin ? json_field::Codec<bool>::write(*isAdmin) : Json(nullptr);
    json["status"] = status ? json_field::Codec<QString>::write(*status) : Json(nullptr);
    json["joined_at"] = joinedAt ? json_field::Codec<QString>::write(*joinedAt) : Json(nullptr);
    json["hasMessage"] = hasMessage ? json_field::Codec<bool>::write(*hasMessage) : Json(nullptr);
    json["has_mention"] = hasMention ? json_field::Codec<bool>::write(*hasMention) : Json(nullptr);
    json["has_priority"] = hasPriority ? json_field::Codec<bool>::write(*hasPriority) : Json(nullptr);
    json["has_acknowledge"] = hasAcknowledge ? json_field::Codec<bool>::write(*hasAcknowledge) : Json(nullptr);
    json["conversation_status"] = conversationStatus ? json_field::Codec<QString>::write(*conversationStatus) : Json(nullptr);
    json["chat_group_status"] = chatGroupStatus ? json_field::Codec<QString>::write(*chatGroupStatus) : Json(nullptr);
    json["keep_history"] = keepHistory ? json_field::Codec<bool>::write(*keepHistory) : Json(nullptr);
    json["user_available"] = userAvailable ? json_field::Codec<bool>::write(*userAvailable) : Json(nullptr);
    json["is_user_removed_from_workspace"] = isUserRemovedFromWorkspace ? json_field::Codec<bool>::write(*isUserRemovedFromWorkspace) : Json(nullptr);
    json["is_user_removed_from_external_group"] = isUserRemovedFromExternalGroup ? json_field::Codec<bool>::write(*isUserRemovedFromExternalGroup) : Json(nullptr);
    json["first_member_type"] = firstMemberType ? json_field::Codec<QString>::write(*firstMemberType) : Json(nullptr);
    json["last_member_type"] = lastMemberType ? json_field::Codec<QString>::write(*lastMemberType) : Json(nullptr);
    json["valid_chat"] = validChat ? json_field::Codec<bool>::write(*validChat) : Json(nullptr);
    return json;
}

}  // namespace tandrel
