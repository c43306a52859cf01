/*
 * Builds a message's sender from the stored user's JSON and maps it to the keys sent with the
 * message. fromStoredUser() reads leniently through textAt(), while fromJson() goes through the
 * schema.
 */
#include "app/data/model/request/sender_user.h"

namespace tandrel {

namespace {

std::optional<QString> textAt(const Json& object, const char* key) {
    auto it = object.find(key);
    // The type check comes before get(), which would throw on a non-string: {"phone": 5} gives
    // nullopt, just like a missing key.
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return toQt(it->get<std::string>());
}

}  // namespace

const json_field::Schema<SenderUser>& SenderUser::schema() {
    using json_field::field;
    static const json_field::Schema<SenderUser> schema{
        "SenderUser",
        field<&SenderUser::custom, json_field::Absent::omitted>("custom"),
        field<&SenderUser::eTag>("eTag"),
        field<&SenderUser::email>("email"),
        field<&SenderUser::id>("id"),
        field<&SenderUser::name>("name"),
        field<&SenderUser::updated>("updated"),
    };
    return schema;
}

SenderUser SenderUser::fromStoredUser(const Json& stored) {
    SenderUser sender;
    if (!stored.is_object()) {
        return sender;
    }
    auto custom = stored.find("custom");
    if (custom != stored.end() && custom->is_object()) {
        // An empty "custom" object still yields a SenderCustom with three unset members; a null or
        // missing one leaves custom unset.
        sender.custom = SenderCustom{textAt(*custom, "availability"), textAt(*custom, "phone"),
                                     textAt(*custom, "status")};
    }
    sender.eTag = textAt(stored, "eTag");
    sender.email = textAt(stored, "email");
    sender.id = textAt(stored, "id");
    sender.name = textAt(stored, "name");
    sender.updated = textAt(stored, "updated");
    return sender;
}

}  // namespace tandrel
