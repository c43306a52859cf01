#include "app/data/model/request/sender_user.h"

namespace tandrel {

namespace {

std::optional<QString> textAt(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return toQt(it->get<std::string>());
}

Json textJson(const std::optional<QString>& text) {
    return text ? Json(toStd(*text)) : Json(nullptr);
}

}  // namespace

SenderUser SenderUser::fromStoredUser(const Json& stored) {
    SenderUser sender;
    if (!stored.is_object()) {
        return sender;
    }
    auto custom = stored.find("custom");
    if (custom != stored.end() && custom->is_object()) {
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

Json SenderUser::toJson() const {
    Json json = Json::object();
    if (custom) {
        json["custom"] = custom->toJson();
    }
    json["eTag"] = textJson(eTag);
    json["email"] = textJson(email);
    json["id"] = textJson(id);
    json["name"] = textJson(name);
    json["updated"] = textJson(updated);
    return json;
}

}  // namespace tandrel
