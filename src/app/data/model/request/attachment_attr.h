#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// One uploaded file attached to a new task.
struct AttachmentAttr {
    QString fileId;
    QString attachmentType;
    QString filename;

    static const json_field::Schema<AttachmentAttr>& schema();
    static AttachmentAttr fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
