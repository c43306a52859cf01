#pragma once

#include <QString>
#include <optional>

#include "app/data/model/json_field.h"

namespace tandrel {

// A chat message as it was published; `Message` is the variant of the feed.
template <class Message>
struct RequestRaw {
    std::optional<QString> channel;    // "channel"
    std::optional<Message> message;    // "message"
    std::optional<QString> timetoken;  // "timetoken"

    static RequestRaw fromJson(const Json& json) {
        json_field::requireObject(json, "RequestRaw");
        RequestRaw record;
        record.channel = json_field::read<QString>(json, "channel");
        record.message = json_field::read<Message>(json, "message");
        record.timetoken = json_field::read<QString>(json, "timetoken");
        return record;
    }

    Json toJson() const {
        Json json = Json::object();
        json_field::write(json, "channel", channel);
        json_field::write(json, "message", message);
        json_field::write(json, "timetoken", timetoken);
        return json;
    }
};

}  // namespace tandrel
