/*
 * Maps CustomChannel to and from its JSON object through a single table of keys and members. The
 * header's fromJson and toJson both use it, so an entry added here takes effect in both
 * directions, while a member left out is neither filled nor written.
 */
#include "app/data/model/response/custom_channel.h"

namespace tandrel {

const json_field::Schema<CustomChannel>& CustomChannel::schema() {
    using json_field::field;
    // Multi-word keys are snake_case except "isAdmin" and "hasMessage", although neighbours such
    // as "has_mention" follow the rule. Each key must be spelled as the JSON has it:
    // chatGroupType, for example, is matched with "chat_group_type", and tidying "hasMessage" into
    // snake_case would leave that member without its value.
    static const json_field::Schema<CustomChannel> schema{
        "CustomChannel",
        field<&CustomChannel::avatar>("avatar"),
        field<&CustomChannel::creator>("creator"),
        field<&CustomChannel::targetUser>("target_user"),
        field<&CustomChannel::groupId>("group_id"),
        field<&CustomChannel::groupLink>("group_link"),
        field<&CustomChannel::chatGroupType>("chat_group_type"),
        field<&CustomChannel::codeInternal>("code_internal"),
        field<&CustomChannel::codeExternal>("code_external"),
        field<&CustomChannel::qrCodeInternal>("qr_code_internal"),
        field<&CustomChannel::qrCodeExternal>("qr_code_external"),
        field<&CustomChannel::shareInternalUrl>("share_internal_url"),
        field<&CustomChannel::shareExternalUrl>("share_external_url"),
        field<&CustomChannel::initialName>("initial_name"),
        field<&CustomChannel::colorLabel>("color_label"),
        field<&CustomChannel::favorite>("favorite"),
        field<&CustomChannel::lastRead>("last_read"),
        field<&CustomChannel::mute>("mute"),
        field<&CustomChannel::unread>("unread"),
        field<&CustomChannel::isAdmin>("isAdmin"),
        field<&CustomChannel::status>("status"),
        field<&CustomChannel::joinedAt>("joined_at"),
        field<&CustomChannel::hasMessage>("hasMessage"),
        field<&CustomChannel::hasMention>("has_mention"),
        field<&CustomChannel::hasPriority>("has_priority"),
        field<&CustomChannel::hasAcknowledge>("has_acknowledge"),
        field<&CustomChannel::conversationStatus>("conversation_status"),
        field<&CustomChannel::chatGroupStatus>("chat_group_status"),
        field<&CustomChannel::keepHistory>("keep_history"),
        field<&CustomChannel::userAvailable>("user_available"),
        field<&CustomChannel::isUserRemovedFromWorkspace>("is_user_removed_from_workspace"),
        field<&CustomChannel::isUserRemovedFromExternalGroup>("is_user_removed_from_external_group"),
        field<&CustomChannel::firstMemberType>("first_member_type"),
        field<&CustomChannel::lastMemberType>("last_member_type"),
        field<&CustomChannel::validChat>("valid_chat"),
    };
    // The table is a function-local static, so its first construction is thread-safe and callers
    // may keep the reference.
    return schema;
}

}  // namespace tandrel
