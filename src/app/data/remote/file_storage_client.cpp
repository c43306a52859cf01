#include "app/data/remote/file_storage_client.h"

#include "app/network/http_client.h"

namespace tandrel {

HttpClient& FileStorageClient::client() {
    static HttpClient* storage = new HttpClient();
    return *storage;
}

QCoro::Task<HttpResponse> FileStorageClient::post(UploadParams params, Progress onProgress) {
    HttpClient& storage = client();
    HttpRequest request = storage.makeRequest(QStringLiteral("POST"), params.url, Json::object());
    HttpFormData form;
    for (const auto& [name, value] : params.formFields()) {
        form.fields.emplace_back(name, value);
    }
    HttpFormFile file;
    file.field = QStringLiteral("file");
    file.filePath = params.file;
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
