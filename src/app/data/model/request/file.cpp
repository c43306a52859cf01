/*
 * Maps a document's name and address to JSON and back; both must be strings when read.
 */
#include "app/data/model/request/file.h"

namespace tandrel {

const json_field::Schema<File>& File::schema() {
    using json_field::field;
    static const json_field::Schema<File> schema{
        "File",
        field<&File::name>("name"),
        field<&File::url>("url"),
    };
    return schema;
}

}  // namespace tandrel
