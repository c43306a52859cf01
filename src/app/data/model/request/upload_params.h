#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "app/data/model/response/presign_response.h"
#include "platform/json.h"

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
    Json toJson() const;
};

}  // namespace tandrel
