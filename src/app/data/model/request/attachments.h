#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// The one file of a chat message.
struct Attachments {
    QString fileId;  // "file_id"
    QString filename;
    QString attachmentType;  // "attachment_type"
    QString displayName;  // "display_name"
    QString code;

    static Attachments fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
