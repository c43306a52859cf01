/*
 * Maps a project together with its optional lists of conversations, collaborators and membership
 * records.
 */
#include "app/data/model/response/projects.h"

namespace tandrel {

const json_field::Schema<Projects>& Projects::schema() {
    using json_field::field;
    // The three list entries are marked Absent::omitted while the rest take the default mode, so
    // the marker is part of how an empty list member is handled. "collaborators" and
    // "project_collaborators" are separate keys with different element types, and neither stands
    // in for the other.
    static const json_field::Schema<Projects> schema{
        "Projects",
        field<&Projects::createdAt>("created_at"),
        field<&Projects::updatedAt>("updated_at"),
        field<&Projects::conversations, json_field::Absent::omitted>("conversations"),
        field<&Projects::collaborators, json_field::Absent::omitted>("collaborators"),
        field<&Projects::projectCollaborators, json_field::Absent::omitted>("project_collaborators"),
        field<&Projects::id>("id"),
        field<&Projects::name>("name"),
        field<&Projects::initialName>("initial_name"),
        field<&Projects::colorLabel>("color_label"),
        field<&Projects::projectBy>("project_by"),
        field<&Projects::userCount>("user_count"),
        field<&Projects::archivedAt>("archived_at"),
        field<&Projects::creatorId>("creator_id"),
        field<&Projects::avatar>("avatar"),
        field<&Projects::taskSize>("task_size"),
        field<&Projects::shareLink>("share_link"),
    };
    return schema;
}

}  // namespace tandrel
