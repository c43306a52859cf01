#include "app/data/model/request/upload_params.h"

namespace tandrel {

std::optional<UploadParams> UploadParams::fromPresign(const QString& file,
                                                      const PresignResponse& response) {
    if (!response.fields || !response.url) {
        return std::nullopt;
    }
    const Fields& f = *response.fields;
    if (!f.key || !f.xAmzServerSideEncryption || !f.policy || !f.xAmzCredential ||
        !f.xAmzAlgorithm || !f.xAmzDate || !f.xAmzSignature) {
        return std::nullopt;
    }
    return UploadParams{file,
                        *f.key,
                        *f.xAmzServerSideEncryption,
                        *f.policy,
                        *f.xAmzCredential,
                        *f.xAmzAlgorithm,
                        *f.xAmzDate,
                        *f.xAmzSignature,
                        *response.url};
}

QList<QPair<QString, QString>> UploadParams::formFields() const {
    return {{"key", key},
            {"x-amz-server-side-encryption", xAmzServerSideEncryption},
            {"policy", policy},
            {"x-amz-credential", xAmzCredential},
            {"x-amz-algorithm", xAmzAlgorithm},
            {"x-amz-date", xAmzDate},
            {"x-amz-signature", xAmzSignature}};
}

Json UploadParams::toJson() const {
    Json json = Json::object();
    json["file"] = toStd(file);
    for (const auto& [name, value] : formFields()) {
        json[toStd(name)] = toStd(value);
    }
    json["url"] = toStd(url);
    return json;
}

}  // namespace tandrel
