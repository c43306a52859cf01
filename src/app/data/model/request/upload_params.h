#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "app/data/model/json_field.h"
#include "app/data/model/response/presign_response.h"

namespace tandrel {

// What the presign step hands to the storage post: the local file, the seven form values and
// the address.
struct UploadParams {
    QString file;
    QString key;
    QString xAmzServerSideEncryption;
    QString policy;
    QString xAmzCredential;
    QString xAmzAlgorithm;
    QString xAmzDate;
    QString xAmzSignature;
    QString url;

    // The parameters for `file`, or nullopt when the response lacks the fields, the url or
    // one of the seven values.
    static std::optional<UploadParams> fromPresign(const QString& file,
                                                   const PresignResponse& response);
    // The form fields in the order they are posted.
    QList<QPair<QString, QString>> formFields() const;
    static const json_field::Schema<UploadParams>& schema();
    static UploadParams fromJson(const Json& json) { return schema().read(json); }
    Json toJson() const { return schema().write(*this); }
};

}  // namespace tandrel
