/*
 * Turns a presign response into the parameters of a storage upload and then into its form fields.
 * fromPresign() checks that each needed value is present before copying it; formFields() later
 * runs the result through toJson(), so the schema keys are also the names of the posted fields.
 */
#include "app/data/model/request/upload_params.h"

namespace tandrel {

const json_field::Schema<UploadParams>& UploadParams::schema() {
    using json_field::field;
    static const json_field::Schema<UploadParams> schema{
        "UploadParams",
        field<&UploadParams::file>("file"),
        field<&UploadParams::key>("key"),
        field<&UploadParams::xAmzServerSideEncryption>("x-amz-server-side-encryption"),
        field<&UploadParams::policy>("policy"),
        field<&UploadParams::xAmzCredential>("x-amz-credential"),
        field<&UploadParams::xAmzAlgorithm>("x-amz-algorithm"),
        field<&UploadParams::xAmzDate>("x-amz-date"),
        field<&UploadParams::xAmzSignature>("x-amz-signature"),
        field<&UploadParams::url>("url"),
    };
    return schema;
}

std::optional<UploadParams> UploadParams::fromPresign(const QString& file,
                                                      const PresignResponse& response) {
    // Checked first because the lines below dereference both optionals. Presence is the sole test:
    // an empty string passes.
    if (!response.fields || !response.url) {
        return std::nullopt;
    }
    const Fields& f = *response.fields;
    if (!f.key || !f.xAmzServerSideEncryption || !f.policy || !f.xAmzCredential ||
        !f.xAmzAlgorithm || !f.xAmzDate || !f.xAmzSignature) {
        return std::nullopt;
    }
    // Filled by position in member order. All nine are QString, so a swapped pair would still
    // compile; change the struct and this list together.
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
    QList<QPair<QString, QString>> fields;
    const Json json = toJson();  // items() refers into it: it must outlive the loop
    for (const auto& [key, value] : json.items()) {
        // The local path and the target address are not form values, which leaves seven of the
        // nine keys.
        if (key != "file" && key != "url") {
            fields.append({toQt(key), toQt(value.get<std::string>())});
        }
    }
    return fields;
}

}  // namespace tandrel
