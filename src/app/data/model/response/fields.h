/*
 * Carries the form fields of a storage post as optional strings, converted through schema().
 */
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/data/model/json_field.h"

namespace tandrel {

// The form fields of a presigned storage post.
struct Fields {
    std::optional<QString> key;
    std::optional<QString> xAmzServerSideEncryption;
    // In S3's scheme the signature is computed over this encoded text, so it has to be passed on
    // unaltered.
    std::optional<QString> policy;
    std::optional<QString> xAmzCredential;
    std::optional<QString> xAmzAlgorithm;
    std::optional<QString> xAmzDate;
    std::optional<QString> xAmzSignature;

    static const json_field::Schema<Fields>& schema();
    static Fields fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
