/*
 * Gives the organization id its JSON key "id"; the static schema is built once and the returned
 * reference stays valid.
 */
#include "app/data/model/request/select_workspace_params.h"

namespace tandrel {

const json_field::Schema<SelectWorkspaceParams>& SelectWorkspaceParams::schema() {
    using json_field::field;
    static const json_field::Schema<SelectWorkspaceParams> schema{
        "SelectWorkspaceParams",
        field<&SelectWorkspaceParams::id>("id"),
    };
    return schema;
}

}  // namespace tandrel
