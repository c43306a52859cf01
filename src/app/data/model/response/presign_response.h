#pragma once

#include <QString>
#include <optional>

#include "app/data/model/json_field.h"
#include "app/data/model/response/fields.h"

namespace tandrel {

// A presigned storage post: where to post the form and which fields to send.
struct PresignResponse {
    std::optional<Fields> fields;
    std::optional<QString> method;  // "method" (the post is always a POST)
    std::optional<QString> url;

    static const json_field::Schema<PresignResponse>& schema();
    static PresignResponse fromJson(const Json& json) { return schema().read(json); }
    // "headers" is not kept and is written back empty.
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
