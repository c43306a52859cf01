#include <QCoro/QCoroTask>
#include <QtTest>

#include "app/network/pretty_dio_logger.h"

using namespace tandrel;

namespace {

const QString kBase = QStringLiteral("https://api.example.test//api/");
const QString kRule = QStringLiteral("╚") + QString(90, QChar(0x2550)) + QStringLiteral("╝");

// A logger with response bodies as asked, printing into `lines`.
struct CapturedLog {
    explicit CapturedLog(bool responseBody = false)
        : logger(responseBody, [this](const QString& line) { lines << line; }) {}

    void request(HttpRequest request) { QCoro::waitFor(logger.onRequest(request)); }

    QStringList lines;
    PrettyDioLogger logger;
};

HttpRequest makeRequest(const QString& method, const QString& path,
                        const Json& query = Json::object()) {
    HttpRequest request;
    request.method = method;
    request.query = query;
    request.url = HttpRequest::urlWithQuery(kBase + path, query);
    request.headers = {{"content-type", "application/json"}, {"mac-address", "-"}};
    return request;
}

QStringList headerTail() {
    return {QStringLiteral("╟ \"contentType\": application/json"),
            QStringLiteral("╟ \"responseType\": json"),
            QStringLiteral("╟ \"followRedirects\": true"),
            QStringLiteral("╟ \"connectTimeout\": 60000"),
            QStringLiteral("╟ \"receiveTimeout\": 60000"),
            kRule};
}

HttpResponse makeResponse(const HttpRequest& request, int status, const QString& message,
                          const QByteArray& body) {
    HttpResponse response;
    response.method = request.method;
    response.url = request.url;
    response.statusCode = status;
    response.statusMessage = message;
    response.body = body;
    return response;
}

}  // namespace

class PrettyDioLoggerTest : public QObject {
    Q_OBJECT
  private slots:
    void getWithEmptyQueryPrintsBoxAndHeadersOnly() {
        CapturedLog log;
        HttpRequest request = makeRequest("GET", "v3/members/profile");
        request.body = Json{{"ignored", true}};  // GET bodies are not printed
        log.request(request);
        QStringList expected{QString(),
                             QStringLiteral("╔╣ Request ║ GET "),
                             QStringLiteral("║  https://api.example.test//api/v3/members/profile"),
                             kRule,
                             QStringLiteral("╔ Headers "),
                             QStringLiteral("╟ \"content-type\": application/json"),
                             QStringLiteral("╟ \"mac-address\": -")};
        expected << headerTail();
        QCOMPARE(log.lines, expected);
    }

    void signinQueryIsMasked_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("queryJson");
        QTest::addColumn<QString>("printedAddress");
        QTest::addColumn<QStringList>("queryTable");
        QTest::addColumn<QStringList>("secrets");
        QTest::newRow("e-mail and password")
            << "v3/sign_in"
            << R"({"email":"member@example.com","password":"s3cret pass+word&x=1"})"
            << "https://api.example.test//api/v3/sign_in?email=********&password=********"
            << QStringList{"╟ \"email\": ********", "╟ \"password\": ********"}
            << QStringList{"member", "example.com", "s3cret"};
        // The query goes before a fragment of the address, where it is sent and masked.
        QTest::newRow("address with a fragment")
            << "v3/sign_in#top"
            << R"({"password":"s3cret"})"
            << "https://api.example.test//api/v3/sign_in?password=********#top"
            << QStringList{"╟ \"password\": ********"}
            << QStringList{"s3cret"};
        QTest::newRow("google credential")
            << "v3/sign_in/google"
            << R"({"token":"eyJhbGciOiJSUzI1NiJ9.payload.signature"})"
            << "https://api.example.test//api/v3/sign_in/google?token=********"
            << QStringList{"╟ \"token\": ********"}
            << QStringList{"eyJhbGciOiJSUzI1NiJ9", "payload", "signature"};
        QTest::newRow("apple credential and user id")
            << "v3/sign_in/apple"
            << R"({"token":"apple.identity.token","user_id":"001234.abcd"})"
            << "https://api.example.test//api/v3/sign_in/apple?token=********&user_id=********"
            << QStringList{"╟ \"token\": ********", "╟ \"user_id\": ********"}
            << QStringList{"apple.identity", "001234.abcd"};
    }
    void signinQueryIsMasked() {
        QFETCH(QString, path);
        QFETCH(QString, queryJson);
        QFETCH(QString, printedAddress);
        QFETCH(QStringList, queryTable);
        QFETCH(QStringList, secrets);
        CapturedLog log;
        HttpRequest request = makeRequest("POST", path, Json::parse(queryJson.toStdString()));
        request.setHeader("Authorization", "Bearer stored-access-token");
        log.request(request);

        QStringList expected{QString(), QStringLiteral("╔╣ Request ║ POST "),
                             "║  " + printedAddress, kRule, QStringLiteral("╔ Query Parameters ")};
        expected << queryTable << kRule << QStringLiteral("╔ Headers ")
                 << QStringLiteral("╟ \"content-type\": application/json")
                 << QStringLiteral("╟ \"mac-address\": -")
                 << QStringLiteral("╟ \"Authorization\": ********") << headerTail();
        QCOMPARE(log.lines, expected);
        for (const QString& secret : secrets + QStringList{"stored-access-token"}) {
            QVERIFY2(!log.lines.join('\n').contains(secret), qPrintable(secret));
        }
    }

    void longPairsPrintKeyLineAndBlock_data() {
        QTest::addColumn<int>("valueLength");
        QTest::addColumn<QStringList>("expected");
        // The prefix `╟ "description": ` is 17 characters.
        const QString prefix = QStringLiteral("╟ \"description\": ");
        QTest::newRow("90 together: one line") << 73 << QStringList{prefix + QString(73, 'v')};
        QTest::newRow("95 together: key line and block")
            << 78 << QStringList{prefix, "║ " + QString(78, 'v')};
        QTest::newRow("long value: block of 90-character pieces")
            << 200
            << QStringList{prefix, "║ " + QString(90, 'v'), "║ " + QString(90, 'v'),
                           "║ " + QString(20, 'v')};
    }
    void longPairsPrintKeyLineAndBlock() {
        QFETCH(int, valueLength);
        QFETCH(QStringList, expected);
        CapturedLog log;
        const Json query{{"description", std::string(valueLength, 'v')}};
        log.request(makeRequest("GET", "v3/tasks", query));
        const int start = log.lines.indexOf(QStringLiteral("╔ Query Parameters ")) + 1;
        QVERIFY(start > 0);
        QCOMPARE(log.lines.mid(start, expected.size()), expected);
        QCOMPARE(log.lines.at(start + expected.size()), kRule);
    }

    void jsonBodyPrintsTableAndBlockMasked() {
        CapturedLog log;
        HttpRequest request = makeRequest("POST", "v3/tasks");
        request.body = Json{{"title", "Report"},
                            {"count", 2},
                            {"password", "hunter22"},
                            {"nested", {{"refresh_token", "r-1"}, {"keep", "yes"}}}};
        log.request(request);
        const int start = log.lines.indexOf(QStringLiteral("╔ Body "));
        QVERIFY(start > 0);
        const QString full = QStringLiteral(
            "{\"title\":\"Report\",\"count\":2,\"password\":\"********\",\"nested\":"
            "{\"refresh_token\":\"********\",\"keep\":\"yes\"}}");
        QVERIFY(full.size() > 90);
        const QStringList expected{
            QStringLiteral("╔ Body "),
            QStringLiteral("╟ \"title\": Report"),
            QStringLiteral("╟ \"count\": 2"),
            QStringLiteral("╟ \"password\": ********"),
            QStringLiteral("╟ \"nested\": {\"refresh_token\":\"********\",\"keep\":\"yes\"}"),
            kRule,
            "║ " + full.left(90),
            "║ " + full.mid(90)};
        QCOMPARE(log.lines.mid(start), expected);
        QVERIFY(!log.lines.join('\n').contains("hunter22"));
        QVERIFY(!log.lines.join('\n').contains("r-1"));
    }

    void formDataTableListsFieldsThenFiles() {
        CapturedLog log;
        HttpFormData form;
        form.boundary = "tandrel-boundary-42";
        form.fields = {{"key", "uploads/shot.png"}, {"x-amz-security-token", "session-secret"}};
        form.files = {{"file", "/tmp/captures/shot.png", QString(), "image/png"}};
        log.logger.logFormData(form);
        QCOMPARE(log.lines, (QStringList{QStringLiteral("╔ Form data | tandrel-boundary-42 "),
                                         QStringLiteral("╟ \"key\": uploads/shot.png"),
                                         QStringLiteral("╟ \"x-amz-security-token\": ********"),
                                         QStringLiteral("╟ \"file\": shot.png"), kRule}));

        CapturedLog requestLog;
        HttpRequest request = makeRequest("POST", "upload");
        request.formData = form;
        requestLog.request(request);
        QCOMPARE(requestLog.lines.mid(requestLog.lines.size() - log.lines.size()), log.lines);
    }

    void formUrlEncodedBodyIsMasked() {
        CapturedLog log;
        HttpRequest request = makeRequest("POST", "token");
        request.setHeader("content-type", "application/x-www-form-urlencoded");
        request.rawBody =
            "grant_type=authorization_code&code=abc&client_secret=xyz&code_verifier=v";
        log.request(request);
        QCOMPARE(
            log.lines.last(),
            QStringLiteral(
                "║ grant_type=authorization_code&code=abc&client_secret=********&code_verifier=v"));
    }

    void responseBodyArrayIsBracketed() {
        CapturedLog log(true);
        const HttpRequest request = makeRequest("GET", "v3/channels");
        log.logger.onResponse(
            request,
            makeResponse(request, 200, "OK",
                         R"([{"id":1,"name":"general"},{"id":2,"tags":["a","b"]},"plain"])"));
        QCOMPARE(
            log.lines,
            (QStringList{QString(), QStringLiteral("╔╣ Response ║ GET ║ Status: 200 OK"),
                         QStringLiteral("║  https://api.example.test//api/v3/channels"), kRule,
                         QStringLiteral("╔ Body"), QStringLiteral("║"), QStringLiteral("║    ["),
                         QStringLiteral("║      {\"id\":1,\"name\":\"general\"},"),
                         QStringLiteral("║        {"), QStringLiteral("║             \"id\": 2,"),
                         QStringLiteral("║             \"tags\": [\"a\",\"b\"]"),
                         QStringLiteral("║        },"), QStringLiteral("║             plain"),
                         QStringLiteral("║    ]"), QStringLiteral("║"), kRule}));
    }

    void responseBodyMapNestsFlattensAndWraps() {
        CapturedLog log(true);
        const HttpRequest request = makeRequest("GET", "v3/members/profile");
        Json body = Json::object();
        body["id"] = 7;
        body["name"] = "Line1\r\n\r\nLine2";
        body["owner"] = {{"id", 1}, {"roles", {"a", "b"}}};
        body["tags"] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        body["note"] = std::string(100, 'x');
        log.logger.onResponse(
            request, makeResponse(request, 200, "OK", QByteArray::fromStdString(body.dump())));
        const QString d2 = QStringLiteral("║         ");      // Entry at depth 2
        const QString d3 = QStringLiteral("║             ");  // Entry at depth 3
        QStringList expected{
            QStringLiteral("║    {"),     d2 + "\"id\": 7,", d2 + "\"name\": \"Line1 Line2\",",
            d2 + "\"owner\": {",          d3 + "\"id\": 1,", d3 + "\"roles\": [\"a\",\"b\"]",
            QStringLiteral("║        }"), d2 + "\"tags\": ["};
        for (int i = 1; i <= 10; ++i) {
            expected << QStringLiteral("║") + QString(17, ' ') + QString::number(i) +
                            (i < 10 ? "," : "");
        }
        expected << QStringLiteral("║         ],") << d2 + '"' + QString(81, 'x')
                 << d2 + QString(19, 'x') + '"' << QStringLiteral("║    }");
        const int start = log.lines.indexOf(QStringLiteral("║")) + 1;
        QCOMPARE(log.lines.mid(start, expected.size()), expected);
    }

    void responseBodiesOffPrintOnlyTheBox() {
        CapturedLog log(false);
        const HttpRequest request = makeRequest("GET", "v3/members/profile");
        log.logger.onResponse(request, makeResponse(request, 200, "OK", R"({"id":1})"));
        QCOMPARE(log.lines.size(), 4);
        QCOMPARE(log.lines.at(1), QStringLiteral("╔╣ Response ║ GET ║ Status: 200 OK"));
    }

    void responseBodiesAreMasked() {
        CapturedLog log(true);
        const HttpRequest request = makeRequest("POST", "v3/sign_in");
        log.logger.onResponse(
            request,
            makeResponse(
                request, 200, "OK",
                R"({"user":{"email":"member@example.com","name":"Ann"},"token":"t-123"})"));
        const QString text = log.lines.join('\n');
        QVERIFY(!text.contains("member@example.com"));
        QVERIFY(!text.contains("t-123"));
        QVERIFY(text.contains("\"name\":\"Ann\""));
    }

    void failureWithResponsePrintsStatusAndBody() {
        CapturedLog log;
        const HttpRequest request = makeRequest("POST", "v3/tasks");
        const HttpFailure failure(HttpFailure::Kind::badResponse, "Http status error [422]",
                                  makeResponse(request, 422, "Unprocessable Entity",
                                               R"({"statusCode":422,"message":"bad"})"));
        log.logger.onError(request, failure);
        QCOMPARE(log.lines,
                 (QStringList{QString(),
                              QStringLiteral("╔╣ HttpFailure ║ Status: 422 Unprocessable Entity"),
                              QStringLiteral("║  https://api.example.test//api/v3/tasks"), kRule,
                              QStringLiteral("╔ badResponse"), QStringLiteral("║    {"),
                              QStringLiteral("║         \"statusCode\": 422,"),
                              QStringLiteral("║         \"message\": \"bad\""),
                              QStringLiteral("║    }"), kRule, QString()}));

        CapturedLog empty;
        empty.logger.onError(request,
                             HttpFailure(HttpFailure::Kind::badResponse, "Http status error [404]",
                                         makeResponse(request, 404, "Not Found", {})));
        QCOMPARE(empty.lines.mid(4), (QStringList{kRule, QString()}));
    }

    void failureWithoutResponseMasksItsMessage() {
        CapturedLog log;
        const HttpRequest request =
            makeRequest("POST", "v3/sign_in", Json{{"email", "a@b.cd"}, {"password", "pw-1"}});
        const QString message = "Error transferring " + request.url.toString(QUrl::FullyEncoded) +
                                " - Connection refused";
        log.logger.onError(request, HttpFailure(HttpFailure::Kind::other, message));
        QCOMPARE(log.lines,
                 (QStringList{QString(), QStringLiteral("╔╣ HttpFailure ║ other"),
                              QStringLiteral("║  Error transferring https://api.example.test//api/"
                                             "v3/sign_in?email=********&password=******** - "
                                             "Connection refused"),
                              kRule}));
    }

    void printedAddressesAreMasked_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("printed");
        QTest::newRow("no query") << "https://h.test//api/v3/x"
                                  << "https://h.test//api/v3/x";
        QTest::newRow("plain query kept") << "https://h.test/x?page=2&q=a%20b"
                                          << "https://h.test/x?page=2&q=a%20b";
        QTest::newRow("secret names at any position")
            << "https://h.test/x?page=1&access_token=abc&Password=p&id_token=z"
            << "https://h.test/x?page=1&access_token=********&Password=********&id_token=********";
        QTest::newRow("encoded secret name")
            << "https://h.test/x?new%20password=abc&a+token=b"
            << "https://h.test/x?new%20password=********&a+token=********";
        QTest::newRow("user password") << "https://ann:pw@h.test/x"
                                       << "https://ann:********@h.test/x";
    }
    void printedAddressesAreMasked() {
        QFETCH(QString, address);
        QFETCH(QString, printed);
        QCOMPARE(PrettyDioLogger::maskedUrl(QUrl(address)).toString(QUrl::FullyEncoded), printed);
    }

    void invalidUtf8DoesNotFailTheRequest() {
        CapturedLog log(true);
        HttpRequest request = makeRequest("POST", "v3/x");
        request.body = Json{{"name", std::string("bad \xff byte")}};
        log.request(request);
        QVERIFY(log.lines.join('\n').contains("bad "));
        log.logger.onResponse(request, makeResponse(request, 200, "OK", "{\"a\":\"\xff\"}"));
        QCOMPARE(log.lines.last(), kRule);
    }
};

QTEST_GUILESS_MAIN(PrettyDioLoggerTest)
#include "pretty_dio_logger_test.moc"
