#pragma once

#include <QString>
#include <optional>

#include "app/data/model/response/fields.h"
#include "platform/json.h"

namespace tandrel {

// A presigned storage post: where to post the form and which fields to send.
struct PresignResponse {
    std::optional<Fields> fields;   // "fields"
    std::optional<QString> method;  // "method" (the post is always a POST)
    std::optional<QString> url;     // "url"

    static PresignResponse fromJson(const Json& json);
    // "headers" is not kept and is written back empty.
    Json toJson() const;
};

}  // namespace tandrel
