/*
 * Posts a file and its form fields to object storage. post first checks the address, then builds
 * the form request on the storage client and sends it, handing back a refusal by the storage as an
 * ordinary response.
 */
#include "app/data/remote/file_storage_client.h"

#include <QUrl>
#include <stdexcept>

#include "app/network/http_client.h"
#include "flavors/settings.h"

namespace tandrel {

HttpClient& FileStorageClient::client() {
    // Made on first use and never deleted, so no destructor runs for it at program exit.
    static HttpClient* storage = new HttpClient();
    return *storage;
}

QString FileStorageClient::addressProblem(const QString& url) {
    if (Settings::isAllowedOrigin(url)) {
        return {};
    }
    // Only where it points: a signed address may carry secrets in its path or query.
    const QUrl address(url);
    // An address without a host adds nothing; otherwise scheme, host and port remain, followed by
    // a space that keeps the sentence well spaced in both cases.
    const QString where = address.host().isEmpty()
                              ? QString()
                              : address.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath |
                                                 QUrl::RemoveQuery | QUrl::RemoveFragment)
                                        .toString() +
                                    QLatin1Char(' ');
    return QStringLiteral("the storage address %1is not a secure (https) address").arg(where);
}

QCoro::Task<HttpResponse> FileStorageClient::post(UploadParams params, Progress onProgress) {
    // The file, its policy and signature must never go out in the clear.
    if (const QString problem = addressProblem(params.url); !problem.isEmpty()) {
        // Thrown inside a coroutine, so the caller meets it on awaiting the task, not at the call.
        throw std::invalid_argument(problem.toStdString());
    }
    HttpClient& storage = client();
    HttpRequest request = storage.makeRequest(QStringLiteral("POST"), params.url, Json::object());
    HttpFormData form;
    for (const auto& [name, value] : params.formFields()) {
        form.fields.emplace_back(name, value);
    }
    HttpFormFile file;
    file.field = QStringLiteral("file");
    file.filePath = params.file;
    // The part after the last slash: "/tmp/a/report.pdf" is sent as "report.pdf", and a name
    // without a slash stays whole.
    file.fileName = params.file.section(QLatin1Char('/'), -1);
    form.files.push_back(std::move(file));
    request.formData = std::move(form);
    request.onSendProgress = std::move(onProgress);
    try {
        co_return co_await storage.send(std::move(request));
    } catch (const HttpFailure& failure) {
        // Storage refusals are answers, not transport failures.
        if (failure.kind() == HttpFailure::Kind::badResponse && failure.response()) {
            co_return *failure.response();
        }
        throw;
    }
}

}  // namespace tandrel
