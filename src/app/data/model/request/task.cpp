/*
 * Maps a new task to JSON, with its files nested as a list under "attachments_attributes" and the
 * project and section ids in snake case.
 */
#include "app/data/model/request/task.h"

namespace tandrel {

const json_field::Schema<Task>& Task::schema() {
    using json_field::field;
    static const json_field::Schema<Task> schema{
        "Task",
        field<&Task::attachmentsAttributes>("attachments_attributes"),
        field<&Task::name>("name"),
        field<&Task::detail>("detail"),
        field<&Task::projectId>("project_id"),
        field<&Task::sectionId>("section_id"),
    };
    return schema;
}

}  // namespace tandrel
