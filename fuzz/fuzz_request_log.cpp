// The request log printing any request, answer and failure. Whatever the input, the secrets the
// program itself adds (the bearer token, a password in the query and the body, a token in the
// answer) never reach a printed line.
#include <QCoro/QCoroTask>

#include "app/network/pretty_dio_logger.h"
#include "fuzz_support.h"

using namespace tandrel;

namespace {

// One input is cut, in order, into a shape byte, the method, the query, the URL, header lines and
// the payload. This marker is then planted where the log has to mask it, and the logger's line
// callback searches each printed line for it. It must be a string that fuzzed input is unlikely to
// contain, or a match would prove nothing.
const QByteArray kSecret = QByteArrayLiteral("Zq7xSecretFuzzValue");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    fuzz::Input input(data, size);
    const uint8_t shape = input.byte();
    HttpRequest request;
    request.method = QString::fromUtf8(input.line());
    Json query = Json::object();
    const QByteArray queryLine = input.line();
    for (const QByteArray& pair : queryLine.split('&')) {
        const int equals = pair.indexOf('=');
        query[pair.left(equals).toStdString()] = equals < 0 ? Json() : Json(pair.mid(equals + 1).toStdString());
    }
    // Set after the fuzzed pairs, so a fuzzed "password" cannot replace it, and before the URL is
    // built, so that its query gets the marker too.
    query["password"] = kSecret.toStdString();
    request.query = query;
    try {
        request.url = HttpRequest::urlWithQuery(QString::fromUtf8(input.line()), query);
    } catch (const std::exception&) {
        request.url = QUrl(QStringLiteral("http://127.0.0.1/"));
    }
    for (QByteArray line = input.line(); !line.isEmpty(); line = input.line()) {
        const int colon = line.indexOf(':');
        request.headers.append({line.left(colon), colon < 0 ? QByteArray() : line.mid(colon + 1)});
    }
    request.setHeader("Authorization", "Bearer " + kSecret);
    const QByteArray payload = input.rest();
    // Input that already holds the marker could print it as ordinary data and raise a false alarm.
    if (payload.contains(kSecret) || queryLine.contains(kSecret)) {
        return 0;
    }

    HttpResponse answer;
    // A byte ends at 255, so the status runs from 200 to 455: shape 204 gives 404.
    answer.statusCode = 200 + shape % 400;
    answer.body = payload;
    Json body = answer.data();
    if (body.is_object()) {
        body["password"] = kSecret.toStdString();
        body["token"] = kSecret.toStdString();
        // With its default handler dump() throws on invalid UTF-8; replace substitutes the bad
        // bytes instead.
        answer.body = QByteArray::fromStdString(body.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    switch (shape % 3) {
        case 0: request.body = body; break;
        case 1: request.rawBody = payload; break;
        default: {
            HttpFormData form;
            form.fields = {{QStringLiteral("password"), QString::fromLatin1(kSecret)},
                           {QString::fromUtf8(payload.left(20)), QString::fromUtf8(payload)}};
            request.formData = form;
        }
    }

    bool leaked = false;
    PrettyDioLogger logger(shape & 8, [&](const QString& line) {
        leaked = leaked || line.contains(QString::fromLatin1(kSecret));
    });
    QCoro::waitFor(logger.onRequest(request));
    logger.onResponse(request, answer);
    logger.onError(request, HttpFailure(HttpFailure::Kind::badResponse, QStringLiteral("failed"), answer));
    // This failure has no answer, and its message is the URL itself, so a password in the query
    // can also arrive as plain message text.
    logger.onError(request, HttpFailure(HttpFailure::Kind::other, request.url.toString(), std::nullopt));
    if (leaked) {
        fuzz::fail("a secret reached the request log");
    }
    return 0;
}
