/*
 * Carries what is needed to create a task, from its texts to its place in a project.
 */
#pragma once

#include <QString>
#include <vector>

#include "app/data/model/json_field.h"
#include "app/data/model/request/attachment_attr.h"

namespace tandrel {

// A new task with its attached files.
struct Task {
    // A plain vector, so a task without files has an empty list, not an unset one.
    std::vector<AttachmentAttr> attachmentsAttributes;
    QString name;
    QString detail;
    QString projectId;
    QString sectionId;

    static const json_field::Schema<Task>& schema();
    static Task fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
