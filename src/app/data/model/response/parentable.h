/*
 * Carries a project or a task in one struct in which each member is optional, so values that apply
 * to just one kind can stay empty for the other. There is no member that names the kind.
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// The parent (task or project) of the object a task activity acted on.
struct Parentable {
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> initialName;
    std::optional<QString> colorLabel;
    std::optional<QString> projectBy;
    // The counts, the task size and the position are 64-bit here, while Projects keeps userCount
    // and taskSize as int, so copying them across narrows the value.
    std::optional<qint64> userCount;
    std::optional<QString> archivedAt;
    std::optional<QString> creatorId;
    std::optional<QString> avatar;
    std::optional<qint64> taskSize;
    std::optional<QString> shareLink;
    std::optional<QString> detail;
    // Three states are possible: true, false and empty. Testing the optional itself tells whether
    // a value is present, not whether it is true.
    std::optional<bool> markDone;
    std::optional<QString> startDate;
    std::optional<QString> dueDate;
    std::optional<QString> dueTime;
    std::optional<QString> priority;
    std::optional<qint64> position;
    std::optional<qint64> commentableCount;
    std::optional<qint64> subTaskCount;
    std::optional<QString> tmptimetoken;
    std::optional<QString> projectId;
    std::optional<QString> sectionId;
    std::optional<QString> userId;
    std::optional<QString> projectName;
    std::optional<QString> sectionName;

    static const json_field::Schema<Parentable>& schema();
    static Parentable fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
