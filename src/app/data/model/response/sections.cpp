/*
 * Maps a project section, tied to its project by "project_id".
 */
#include "app/data/model/response/sections.h"

namespace tandrel {

const json_field::Schema<Sections>& Sections::schema() {
    using json_field::field;
    // "id" names the section itself and "project_id" its project; both are strings, so swapping
    // them would compile.
    static const json_field::Schema<Sections> schema{
        "Sections",
        field<&Sections::createdAt>("created_at"),
        field<&Sections::updatedAt>("updated_at"),
        field<&Sections::id>("id"),
        field<&Sections::name>("name"),
        field<&Sections::position>("position"),
        field<&Sections::projectId>("project_id"),
    };
    return schema;
}

}  // namespace tandrel
