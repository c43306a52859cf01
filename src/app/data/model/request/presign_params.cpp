/*
 * Maps the file name to its query key "filename" through a schema built on the first call.
 */
#include "app/data/model/request/presign_params.h"

namespace tandrel {

const json_field::Schema<PresignParams>& PresignParams::schema() {
    using json_field::field;
    static const json_field::Schema<PresignParams> schema{
        "PresignParams",
        field<&PresignParams::filename>("filename"),
    };
    return schema;
}

}  // namespace tandrel
