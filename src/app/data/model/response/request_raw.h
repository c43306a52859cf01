#pragma once

#include <QString>
#include <optional>

#include "app/data/model/json_field.h"

namespace tandrel {

// A chat message as it was published; `Message` is the variant of the feed.
template <class Message>
struct RequestRaw {
    std::optional<QString> channel;
    std::optional<Message> message;
    std::optional<QString> timetoken;

    static const json_field::Schema<RequestRaw>& schema() {
        using json_field::field;
        static const json_field::Schema<RequestRaw> schema{
            "RequestRaw",
            field<&RequestRaw::channel>("channel"),
            field<&RequestRaw::message>("message"),
            field<&RequestRaw::timetoken>("timetoken"),
        };
        return schema;
    }
    static RequestRaw fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
