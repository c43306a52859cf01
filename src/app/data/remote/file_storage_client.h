#pragma once

#include <QCoro/QCoroTask>
#include <functional>

#include "app/data/model/request/upload_params.h"
#include "app/network/http_types.h"

namespace tandrel {

class HttpClient;

// Posts presigned forms to object storage through a client of its own: none of the service
// client's headers, token or request log travel to storage.
class FileStorageClient {
  public:
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    // Streams the file from disk as the form's last part. Any answer comes back (storage
    // statuses other than 204 are the caller's to judge); transport failures throw, and so
    // does a file that cannot be opened.
    // An address refused before any connection is made: throws std::invalid_argument.
    static QCoro::Task<HttpResponse> post(UploadParams params, Progress onProgress);
    // Why a storage address may not be posted to (the rule of the configured origins: https,
    // or http on loopback only), or an empty text when it may.
    static QString addressProblem(const QString& url);

    static HttpClient& client();
};

}  // namespace tandrel
