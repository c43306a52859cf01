#include "app/data/model/response/parentable.h"

#include "app/data/model/json_field.h"

namespace tandrel {

Parentable Parentable::fromJson(const Json& json) {
    json_field::requireObject(json, "Parentable");
    Parentable record;
    record.createdAt = json_field::read<QString>(json, "created_at");
    record.updatedAt = json_field::read<QString>(json, "updated_at");
    record.id = json_field::read<QString>(json, "id");
    record.name = json_field::read<QString>(json, "name");
    record.initialName = json_field::read<QString>(json, "initial_name");
    record.colorLabel = json_field::read<QString>(json, "color_label");
    record.projectBy = json_field::read<QString>(json, "project_by");
    record.userCount = json_field::read<qint64>(json, "user_count");
    record.archivedAt = json_field::read<QString>(json, "archived_at");
    record.creatorId = json_field::read<QString>(json, "creator_id");
    record.avatar = json_field::read<QString>(json, "avatar");
    record.taskSize = json_field::read<qint64>(json, "task_size");
    record.shareLink = json_field::read<QString>(json, "share_link");
    record.detail = json_field::read<QString>(json, "detail");
    record.markDone = json_field::read<bool>(json, "mark_done");
    record.startDate = json_field::read<QString>(json, "start_date");
    record.dueDate = json_field::read<QString>(json, "due_date");
    record.dueTime = json_field::read<QString>(json, "due_time");
    record.priority = json_field::read<QString>(json, "priority");
    record.position = json_field::read<qint64>(json, "position");
    record.commentableCount = json_field::read<qint64>(json, "commentable_count");
    record.subTaskCount = json_field::read<qint64>(json, "sub_task_count");
    record.tmptimetoken = json_field::read<QString>(json, "tmptimetoken");
    record.projectId = json_field::read<QString>(json, "project_id");
    record.sectionId = json_field::read<QString>(json, "section_id");
    record.userId = json_field::read<QString>(json, "user_id");
    record.projectName = json_field::read<QString>(json, "project_name");
    record.sectionName = json_field::read<QString>(json, "section_name");
    return record;
}

Json Parentable::toJson() const {
    Json json = Json::object();
    json_field::write(json, "created_at", createdAt);
    json_field::write(json, "updated_at", updatedAt);
    json_field::write(json, "id", id);
    json_field::write(json, "name", name);
    json_field::write(json, "initial_name", initialName);
    json_field::write(json, "color_label", colorLabel);
    json_field::write(json, "project_by", projectBy);
    json_field::write(json, "user_count", userCount);
    json_field::write(json, "archived_at", archivedAt);
    json_field::write(json, "creator_id", creatorId);
    json_field::write(json, "avatar", avatar);
    json_field::write(json, "task_size", taskSize);
    json_field::write(json, "share_link", shareLink);
    json_field::write(json, "detail", detail);
    json_field::write(json, "mark_done", markDone);
    json_field::write(json, "start_date", startDate);
    json_field::write(json, "due_date", dueDate);
    json_field::write(json, "due_time", dueTime);
    json_field::write(json, "priority", priority);
    json_field::write(json, "position", position);
    json_field::write(json, "commentable_count", commentableCount);
    json_field::write(json, "sub_task_count", subTaskCount);
    json_field::write(json, "tmptimetoken", tmptimetoken);
    json_field::write(json, "project_id", projectId);
    json_field::write(json, "section_id", sectionId);
    json_field::write(json, "user_id", userId);
    json_field::write(json, "project_name", projectName);
    json_field::write(json, "section_name", sectionName);
    return json;
}

}  // namespace tandrel
