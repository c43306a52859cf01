/*
 * Maps one flat record that has room for both kinds of parent. Keys such as "project_by",
 * "user_count" and "task_size" sit beside "mark_done", "due_date" and "section_id", so a single
 * schema serves a project and a task without a separate type for each.
 */
#include "app/data/model/response/parentable.h"

namespace tandrel {

const json_field::Schema<Parentable>& Parentable::schema() {
    using json_field::field;
    // Keys are spelled out because they can't be derived from member names by one rule:
    // subTaskCount becomes "sub_task_count", but tmptimetoken keeps its name with no underscores.
    // Adding underscores to that key would make it a different key for both reading and writing.
    static const json_field::Schema<Parentable> schema{
        "Parentable",
        field<&Parentable::createdAt>("created_at"),
        field<&Parentable::updatedAt>("updated_at"),
        field<&Parentable::id>("id"),
        field<&Parentable::name>("name"),
        field<&Parentable::initialName>("initial_name"),
        field<&Parentable::colorLabel>("color_label"),
        field<&Parentable::projectBy>("project_by"),
        field<&Parentable::userCount>("user_count"),
        field<&Parentable::archivedAt>("archived_at"),
        field<&Parentable::creatorId>("creator_id"),
        field<&Parentable::avatar>("avatar"),
        field<&Parentable::taskSize>("task_size"),
        field<&Parentable::shareLink>("share_link"),
        field<&Parentable::detail>("detail"),
        field<&Parentable::markDone>("mark_done"),
        field<&Parentable::startDate>("start_date"),
        field<&Parentable::dueDate>("due_date"),
        field<&Parentable::dueTime>("due_time"),
        field<&Parentable::priority>("priority"),
        field<&Parentable::position>("position"),
        field<&Parentable::commentableCount>("commentable_count"),
        field<&Parentable::subTaskCount>("sub_task_count"),
        field<&Parentable::tmptimetoken>("tmptimetoken"),
        field<&Parentable::projectId>("project_id"),
        field<&Parentable::sectionId>("section_id"),
        field<&Parentable::userId>("user_id"),
        field<&Parentable::projectName>("project_name"),
        field<&Parentable::sectionName>("section_name"),
    };
    return schema;
}

}  // namespace tandrel
