#pragma once

#include <QString>
#include <vector>

#include "app/data/model/request/attachment_attr.h"
#include "platform/json.h"

namespace tandrel {

// A new task with its attached files.
struct Task {
    std::vector<AttachmentAttr> attachmentsAttributes;
    QString name;
    QString detail;
    QString projectId;
    QString sectionId;

    Json toJson() const;
};

}  // namespace tandrel
