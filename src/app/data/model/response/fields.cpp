/*
 * Binds Fields to its JSON keys.
 */
#include "app/data/model/response/fields.h"

namespace tandrel {

const json_field::Schema<Fields>& Fields::schema() {
    using json_field::field;
    // The "x-amz-" keys contain hyphens, which a C++ name cannot, so this table alone links
    // xAmzDate to "x-amz-date" and its neighbours likewise.
    static const json_field::Schema<Fields> schema{
        "Fields",
        field<&Fields::key>("key"),
        field<&Fields::xAmzServerSideEncryption>("x-amz-server-side-encryption"),
        field<&Fields::policy>("policy"),
        field<&Fields::xAmzCredential>("x-amz-credential"),
        field<&Fields::xAmzAlgorithm>("x-amz-algorithm"),
        field<&Fields::xAmzDate>("x-amz-date"),
        field<&Fields::xAmzSignature>("x-amz-signature"),
    };
    return schema;
}

}  // namespace tandrel
