#include "app/data/model/response/mention_message.h"

#include "app/data/model/json_field.h"

namespace tandrel {

MentionMessage MentionMessage::fromJson(const Json& json) {
    json_field::requireObject(json, "MentionMessage");
    MentionMessage record;
    record.text = json_field::read<QString>(json, "text");
    record.type = json_field::read<QString>(json, "type");
    record.user = json_field::read<User>(json, "user");
    record.mentions = json_field::read<std::vector<Mentions>>(json, "mentions");
    record.temptoken = json_field::read<QString>(json, "temptoken");
    record.mentionUserIds = json_field::read<std::vector<QString>>(json, "mention_user_ids");
    record.mentionsAttributes =
        json_field::read<std::vector<MentionsAttributes>>(json, "mentions_attributes");
    record.mentionChatSubGroupIds =
        json_field::read<std::vector<QString>>(json, "mention_chat_sub_group_ids");
    return record;
}

Json MentionMessage::toJson() const {
    Json json = Json::object();
    json_field::write(json, "text", text);
    json_field::write(json, "type", type);
    json_field::write(json, "user", user);
    json_field::write(json, "mentions", mentions);
    json_field::write(json, "temptoken", temptoken);
    json_field::write(json, "mention_user_ids", mentionUserIds);
    json_field::write(json, "mentions_attributes", mentionsAttributes);
    json_field::write(json, "mention_chat_sub_group_ids", mentionChatSubGroupIds);
    return json;
}

}  // namespace tandrel
