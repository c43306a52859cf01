#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// One uploaded file attached to a new task.
struct AttachmentAttr {
    QString fileId;  // "file_id"
    QString attachmentType;  // "attachment_type"
    QString filename;

    static AttachmentAttr fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
