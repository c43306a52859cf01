#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// The parent (task or project) of the object a task activity acted on.
struct Parentable {
    std::optional<QString> createdAt;        // "created_at"
    std::optional<QString> updatedAt;        // "updated_at"
    std::optional<QString> id;               // "id"
    std::optional<QString> name;             // "name"
    std::optional<QString> initialName;      // "initial_name"
    std::optional<QString> colorLabel;       // "color_label"
    std::optional<QString> projectBy;        // "project_by"
    std::optional<qint64> userCount;         // "user_count"
    std::optional<QString> archivedAt;       // "archived_at"
    std::optional<QString> creatorId;        // "creator_id"
    std::optional<QString> avatar;           // "avatar"
    std::optional<qint64> taskSize;          // "task_size"
    std::optional<QString> shareLink;        // "share_link"
    std::optional<QString> detail;           // "detail"
    std::optional<bool> markDone;            // "mark_done"
    std::optional<QString> startDate;        // "start_date"
    std::optional<QString> dueDate;          // "due_date"
    std::optional<QString> dueTime;          // "due_time"
    std::optional<QString> priority;         // "priority"
    std::optional<qint64> position;          // "position"
    std::optional<qint64> commentableCount;  // "commentable_count"
    std::optional<qint64> subTaskCount;      // "sub_task_count"
    std::optional<QString> tmptimetoken;     // "tmptimetoken"
    std::optional<QString> projectId;        // "project_id"
    std::optional<QString> sectionId;        // "section_id"
    std::optional<QString> userId;           // "user_id"
    std::optional<QString> projectName;      // "project_name"
    std::optional<QString> sectionName;      // "section_name"

    static Parentable fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
