#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace tandrel {

// The form fields of a presigned storage post.
struct Fields {
    std::optional<QString> key;                       // "key"
    std::optional<QString> xAmzServerSideEncryption;  // "x-amz-server-side-encryption"
    std::optional<QString> policy;                    // "policy"
    std::optional<QString> xAmzCredential;            // "x-amz-credential"
    std::optional<QString> xAmzAlgorithm;             // "x-amz-algorithm"
    std::optional<QString> xAmzDate;                  // "x-amz-date"
    std::optional<QString> xAmzSignature;             // "x-amz-signature"

    static Fields fromJson(const Json& json);
    Json toJson() const;
};

}  // namespace tandrel
