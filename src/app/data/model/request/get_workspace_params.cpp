/*
 * Binds the paging members to the keys "page" and "per_page" in one table, which fromJson() and
 * toJson() both go through.
 */
#include "app/data/model/request/get_workspace_params.h"

namespace tandrel {

const json_field::Schema<GetWorkspaceParams>& GetWorkspaceParams::schema() {
    using json_field::field;
    static const json_field::Schema<GetWorkspaceParams> schema{
        "GetWorkspaceParams",
        field<&GetWorkspaceParams::page>("page"),
        field<&GetWorkspaceParams::perPage>("per_page"),
    };
    return schema;
}

}  // namespace tandrel
