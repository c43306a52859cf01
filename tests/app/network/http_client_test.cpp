/*
 * Sends real requests through the HTTP client, the shared client provider and the form-posting
 * client, and checks both what reached the wire and what came back. One loopback server serves the
 * whole run; it has to exist before the build configuration is set up, because the base URL
 * contains its port. A typical test registers a reply for a path, awaits the call, and then reads
 * the request the server recorded last. Expected failures go through failureOf, which turns a
 * thrown HttpFailure into an optional whose kind and response can be compared. Broken-off answers
 * and a mute TLS peer come from separate raw peers.
 */
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/network/dio_provider.h"
#include "app/network/http_client.h"
#include "app/network/json_accepting_http_client.h"
#include "app/network/pretty_dio_logger.h"
#include "app/network/request_header_interceptor.h"
#include "await_task.h"
#include "flavors/build_config.h"
#include "local_http_server.h"
#include "platform/credential_store.h"
#include "scripted_peer.h"

using namespace tandrel;
using tandrel::testing::awaitTask;
using tandrel::testing::LocalHttpServer;
using tandrel::testing::ScriptedPeer;

namespace {

// Records what passes through it into a shared journal and tags the request.
class RecordingInterceptor : public HttpInterceptor {
  public:
    RecordingInterceptor(QString name, QStringList& journal)
        : name_(std::move(name)), journal_(journal) {}

    QCoro::Task<void> onRequest(HttpRequest& request) override {
        journal_ << "request " + name_;
        // Appending instead of overwriting makes the header show the order of the interceptors:
        // after A it reads "A", after B "A,B".
        const QByteArray before = request.header("x-order");
        request.setHeader("x-order",
                          before.isEmpty() ? name_.toUtf8() : before + "," + name_.toUtf8());
        co_return;
    }
    void onResponse(const HttpRequest&, const HttpResponse& response) override {
        journal_ << "response " + name_ + " " + QString::number(response.statusCode);
    }
    void onError(const HttpRequest&, const HttpFailure& failure) override {
        journal_ << "error " + name_ + " " + HttpFailure::kindName(failure.kind());
    }

  private:
    QString name_;
    // A reference, so that several interceptors write into one list in the order they run. The
    // list must outlive the client that holds them.
    QStringList& journal_;
};

// Takes the task by value and moves it on, as a QCoro task cannot be copied. Callers check the
// optional before they look inside it.
std::optional<HttpFailure> failureOf(QCoro::Task<HttpResponse> task) {
    return tandrel::testing::exceptionOf<HttpFailure>(std::move(task));
}

}  // namespace

// QtTest runs the private slots in the order they are declared, calls init before each test
// function and each data row, and takes the rows of a test from the slot of the same name ending
// in _data.
class HttpClientTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        server_ = std::make_unique<LocalHttpServer>();
        // The origin contains the port, so the server above must be running first. The double
        // slash stays in the base URL, and the provider test checks for it.
        BuildConfig::instantiate(
            EnvConfig{"Tandrel", server_->origin() + "//api/", std::make_shared<AppLogger>()});
        // Start from "no token" whatever the machine's store holds.
        QCoro::waitFor(CredentialStore::instance().deleteToken());
        // The sink is set once for the whole run and captures this, so init only has to empty the
        // list it appends to.
        DioProvider::prettyDioLogger()->setLineSink([this](const QString& line) { log_ << line; });
    }
    void init() {
        // Drops both the replies and the recorded requests: last() cannot return a request from an
        // earlier test, and a path without a new reply answers 404.
        server_->clear();
        log_.clear();
    }
    void cleanupTestCase() { server_.reset(); }

    void queryParametersGoInOrderAndEncoded() {
        server_->reply("/q", {200, "{}"});
        HttpClient client;
        // Key b stands before a, so sorting the keys would fail the comparison. A list repeats its
        // key once per element, null gives a key without an equals sign, and "x y+z&=?" must be
        // escaped throughout so that its "&" and "=" are not read as separators. The raw target is
        // compared because a decoded query would hide all of this.
        const Json query = Json::parse(
            R"({"b":"2","a":"x y+z&=?","list":["1","2"],"n":5,"flag":true,"none":null,"é":"ü"})");
        awaitTask(client.get(server_->origin() + "/q", query));
        QCOMPARE(QString::fromStdString(server_->last().rawTarget),
                 "/q?b=2&a=x%20y%2Bz%26%3D%3F&list=1&list=2&n=5&flag=true&none&%C3%A9=%C3%BC");
    }

    void nullQueryValueIsTheBareKey() {
        server_->reply("/projects", {200, "{}"});
        HttpClient client;
        awaitTask(client.get(server_->origin() + "/projects", Json{{"start_date", nullptr}}));
        QCOMPARE(QString::fromStdString(server_->last().rawTarget), "/projects?start_date");
    }

    void queryGoesBeforeAFragment() {
        server_->reply("/q", {200, "{}"});
        HttpClient client;
        // A fragment is never sent to a server, so a parameter appended after "#part" would be
        // lost. It has to join the existing query with "&" in front of the "#".
        awaitTask(client.get(server_->origin() + "/q?a=1#part", Json{{"b", "2"}}));
        QCOMPARE(QString::fromStdString(server_->last().rawTarget), "/q?a=1&b=2");
    }

    void queryOnlyPostKeepsItsQuery() {
        server_->reply("/sign_in", {200, "{}"});
        HttpClient client;
        // The missing body must not make the client move the parameters into one: they stay in the
        // target, and the request announces a length of zero.
        awaitTask(client.post(server_->origin() + "/sign_in", std::nullopt,
                              Json{{"email", "a@b.cd"}, {"password", "x y"}}));
        const auto received = server_->last();
        QCOMPARE(received.method, "POST");
        QCOMPARE(received.rawTarget, "/sign_in?email=a%40b.cd&password=x%20y");
        QVERIFY(received.body.empty());
        QCOMPARE(received.headers.find("Content-Length")->second, "0");
    }

    void bodiesAreSentAsJson_data() {
        QTest::addColumn<QString>("method");
        QTest::newRow("POST") << "POST";
        QTest::newRow("PUT") << "PUT";
        QTest::newRow("DELETE") << "DELETE";
    }
    void bodiesAreSentAsJson() {
        QFETCH(QString, method);
        server_->reply("/body", {201, R"({"id":9})"});
        HttpClient client;
        const Json body = Json::parse(R"({"z":1,"a":"é","list":[true,null]})");
        const HttpResponse response =
            awaitTask(method == "POST"  ? client.post(server_->origin() + "/body", body)
                      : method == "PUT" ? client.put(server_->origin() + "/body", body)
                                        : client.del(server_->origin() + "/body", body));
        QCOMPARE(response.statusCode, 201);
        QCOMPARE(response.data(), Json::parse(R"({"id":9})"));
        const auto received = server_->last();
        QCOMPARE(QString::fromStdString(received.method), method);
        // The bytes must be exactly what dump() gives, so extra spaces or an escaped "é" would
        // fail here.
        QCOMPARE(QString::fromStdString(received.body), QString::fromStdString(body.dump()));
        QCOMPARE(QString::fromStdString(received.headers.find("Content-Type")->second),
                 "application/json");
    }

    void statusDecidesSuccess_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("201") << 201 << true;
        QTest::newRow("204") << 204 << true;
        // The rows mark the edges of success: 299 still returns a response, while 304 already
        // throws.
        QTest::newRow("299") << 299 << true;
        QTest::newRow("304") << 304 << false;
        QTest::newRow("400") << 400 << false;
        QTest::newRow("401") << 401 << false;
        QTest::newRow("500") << 500 << false;
        QTest::newRow("503") << 503 << false;
    }
    void statusDecidesSuccess() {
        QFETCH(int, status);
        QFETCH(bool, succeeds);
        // By the HTTP standard 204 and 304 answers have no body, so none is set. For 304 the body
        // kept in the failure must then be empty as well.
        const std::string body = status == 204 || status == 304 ? "" : R"({"message":"m"})";
        server_->reply("/s", {status, body, "application/json", {{"total", "12"}}});
        HttpClient client;
        if (succeeds) {
            const HttpResponse response = awaitTask(client.get(server_->origin() + "/s"));
            QCOMPARE(response.statusCode, status);
            // The server sends the header as "total", so this lookup passes only if it ignores
            // case.
            QCOMPARE(response.firstHeader("TOTAL"), std::optional<QString>("12"));
            return;
        }
        const auto failure = failureOf(client.get(server_->origin() + "/s"));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpFailure::Kind::badResponse);
        // The failure must carry the answer itself, since callers can read the status and the
        // error body only from there.
        QVERIFY(failure->response());
        QCOMPARE(failure->response()->statusCode, status);
        QCOMPARE(failure->response()->body.toStdString(), body);
    }

    void redirectsAreFollowed() {
        server_->reply("/from", {302, "", "application/json", {{"Location", "/to"}}});
        server_->reply("/to", {200, R"({"here":true})"});
        HttpClient client;
        const HttpResponse response = awaitTask(client.get(server_->origin() + "/from"));
        QCOMPARE(response.statusCode, 200);
        // The response names the address that finally answered, /to, not the one that was asked
        // for.
        QCOMPARE(response.url.path(), "/to");
        QCOMPARE(response.data()["here"], Json(true));
    }

    void bearerTokenDoesNotFollowRedirectsToAnotherOrigin() {
        // A second server on a different port, which is enough to make it another origin.
        LocalHttpServer elsewhere;
        elsewhere.reply("/to", {200, "{}"});
        server_->reply("/from", {302,
                                 "",
                                 "application/json",
                                 {{"Location", elsewhere.origin().toStdString() + "/to"}}});
        HttpClient client;
        HttpRequest request =
            client.makeRequest("GET", server_->origin() + "/from", Json::object());
        request.setHeader("Authorization", "Bearer secret-token");
        // The client stops at the redirect and reports the 302 itself as the failure. That the
        // other server received no request at all proves the token never went there.
        const auto failure = failureOf(client.send(request));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpFailure::Kind::badResponse);
        QCOMPARE(failure->response()->statusCode, 302);
        QVERIFY(elsewhere.received().empty());
    }

    void interceptorsRunInListOrder() {
        QStringList journal;
        HttpClient client;
        // Both write into the journal declared before the client, so it is destroyed after them.
        client.interceptors() = {std::make_shared<RecordingInterceptor>("A", journal),
                                 std::make_shared<RecordingInterceptor>("B", journal)};
        server_->reply("/ok", {200, "{}"});
        awaitTask(client.get(server_->origin() + "/ok"));
        QCOMPARE(server_->last().headers.find("x-order")->second, "A,B");
        // No reply is registered for /missing, so the server answers 404. That goes to onError
        // instead of onResponse, and the failure passes A before B, in list order and not in
        // reverse.
        QVERIFY(failureOf(client.get(server_->origin() + "/missing")));
        QCOMPARE(journal, (QStringList{"request A", "request B", "response A 200", "response B 200",
                                       "request A", "request B", "error A badResponse",
                                       "error B badResponse"}));
    }

    void slowAnswerIsReceiveTimeout() {
        // The server holds the answer back for 1500 ms while the client waits 200 ms, so the
        // timeout comes first by a wide margin.
        server_->reply("/slow", {200, "{}", "application/json", {}, 1500});
        HttpClient client;
        client.setReceiveTimeout(200);
        const auto failure = failureOf(client.get(server_->origin() + "/slow"));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpFailure::Kind::receiveTimeout);
    }

    void answerBrokenOffIsNoSuccess_data() {
        QTest::addColumn<bool>("form");
        QTest::addColumn<QByteArray>("answer");
        // Promises 100 bytes and delivers 6.
        const QByteArray shortBody = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"id\":";
        // The chunk size is hexadecimal, so "10" promises 16 bytes, of which 6 arrive.
        const QByteArray shortChunk =
            "HTTP/1.1 201 Created\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n{\"id\":";
        // Qt 6.4 itself takes a chunked answer cut short for a whole one, so only the upload
        // path can tell that case apart.
        QTest::newRow("JSON request, body cut short") << false << shortBody;
        QTest::newRow("form upload, body cut short") << true << shortBody;
        QTest::newRow("form upload, chunk cut short") << true << shortChunk;
    }
    void answerBrokenOffIsNoSuccess() {
        QFETCH(bool, form);
        QFETCH(QByteArray, answer);
        ScriptedPeer peer({{ScriptedPeer::Conduct::Act::answer, -1, answer}});
        QTemporaryDir dir;
        HttpClient client;
        HttpRequest request = client.makeRequest("POST", peer.url().toString(), Json::object());
        // Form data and a JSON body take different paths through the client, and each has to
        // notice the missing bytes by itself.
        if (form) {
            QFile file(dir.filePath("a.bin"));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("abc") == 3);
            // Closing flushes the three bytes to disk before the upload reads the file by its
            // name.
            file.close();
            request.formData = HttpFormData{{}, {}, {{"file", file.fileName()}}};
        } else {
            request.body = Json{{"name", "x"}};
        }
        const auto failure = failureOf(client.send(request));
        QVERIFY(failure);
        // A complete head with status 200 or 201 did arrive, yet neither the status nor the
        // partial body may reach the caller as an answer.
        QCOMPARE(failure->kind(), HttpFailure::Kind::other);
        QVERIFY(!failure->response());
    }

    void stalledHandshakeIsConnectTimeout() {
        if (!QSslSocket::supportsSsl()) {
            QSKIP("no TLS backend");
        }
        // Accepts the connection but never answers the TLS handshake.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        HttpClient client;
        // The two limits lie far apart so that the kind tells which one ended the wait. The TCP
        // connection can already be up here, so the handshake must count as part of connecting.
        client.setConnectTimeout(200);
        client.setReceiveTimeout(60000);
        const auto failure =
            failureOf(client.get(QStringLiteral("https://127.0.0.1:%1/").arg(silent.serverPort())));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpFailure::Kind::connectTimeout);
    }

    void refusedConnectionIsOther() {
        HttpClient client;
        const QString address =
            QStringLiteral("http://127.0.0.1:%1/x?password=pw").arg(LocalHttpServer::closedPort());
        const auto failure = failureOf(client.get(address));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpFailure::Kind::other);
        QVERIFY(!failure->response());
        // The address has a password in its query, and failure messages may end up in logs, so the
        // message must not repeat it.
        QVERIFY2(!failure->message().contains("pw"), qPrintable(failure->message()));
    }

    void dioProviderSendsStandardHeadersAndLogs() {
        server_->reply("/api/v3/members/profile", {200, R"({"id":1})"});
        QCOMPARE(DioProvider::baseUrl(), server_->origin() + "//api/");
        // The second round shows that asking for the shared client again does not add its
        // interceptors twice: the list still has two entries.
        for (int round = 0; round < 2; ++round) {
            HttpClient& dio = DioProvider::dioWithHeaderToken();
            QCOMPARE(dio.interceptors().size(), size_t(2));
            // Interceptors run in list order, so with the header interceptor first the logger
            // comes after the headers have been set.
            QVERIFY(std::dynamic_pointer_cast<RequestHeaderInterceptor>(dio.interceptors()[0]));
            QCOMPARE(dio.interceptors()[1],
                     std::static_pointer_cast<HttpInterceptor>(DioProvider::prettyDioLogger()));
            QCOMPARE(dio.connectTimeout(), 60000);
            QCOMPARE(dio.receiveTimeout(), 60000);
            awaitTask(dio.get(DioProvider::baseUrl() + "v3/members/profile"));
        }
        const auto received = server_->last();
        // Qt's HTTP layer normalizes path segments on the wire: "//api/" goes out as "/api/".
        QCOMPARE(received.path, "/api/v3/members/profile");
        QCOMPARE(received.headers.find("content-type")->second, "application/json");
        QCOMPARE(received.headers.find("mac-address")->second, "-");
        // initTestCase deleted the stored token, so even the client that sends tokens must leave
        // this header out.
        QCOMPARE(received.headers.count("Authorization"), size_t(0));
        // contains() on a string list matches whole lines, so the trailing space is part of what
        // is expected.
        QVERIFY(log_.contains("╔╣ Request ║ GET "));
        QVERIFY(log_.contains("╔╣ Response ║ GET ║ Status: 200 OK"));

        // Both calls return the same object and differ in the interceptors they leave on it: two
        // for the token client, one for the plain one. A reference kept from one call therefore
        // changes when the other is made, so fetch the client right before using it.
        QCOMPARE(&DioProvider::httpDio(), &DioProvider::dioWithHeaderToken());
        QCOMPARE(DioProvider::httpDio().interceptors().size(), size_t(1));
    }

    void jsonAcceptingClientPostsForms() {
        server_->reply("/token", {400, R"({"error":"invalid_grant"})"});
        JsonAcceptingHttpClient client;
        const HttpResponse response = awaitTask(client.postForm(
            QUrl(server_->origin() + "/token"),
            {{"grant_type", "authorization_code"},
             {"code", "a b&c"},
             {"redirect_uri", "http://localhost:1/"}},
            {{"Authorization",
              JsonAcceptingHttpClient::basicAuthorization("client id", "s:cret")}}));
        // Unlike HttpClient, this client returns a 400 as an ordinary response, which lets the
        // caller read the error code in the body.
        QCOMPARE(response.statusCode, 400);
        QCOMPARE(response.data()["error"], Json("invalid_grant"));
        const auto received = server_->last();
        // Form encoding writes a space as "+", where the query tests above expect "%20".
        QCOMPARE(received.body,
                 "grant_type=authorization_code&code=a+b%26c&redirect_uri=http%3A%2F%2Flocalhost%"
                 "3A1%2F");
        QCOMPARE(received.headers.find("Accept")->second, "application/json");
        QCOMPARE(received.headers.find("content-type")->second,
                 "application/x-www-form-urlencoded");
        // Id and secret are each form-encoded before the colon joins them. The colon inside
        // "s:cret" becomes "%3A" and so cannot be taken for the separator.
        QCOMPARE(received.headers.find("Authorization")->second,
                 "Basic " + QByteArray("client+id:s%3Acret").toBase64().toStdString());

        server_->reply("/json", {200, "{}"});
        HttpRequest request;
        request.method = "GET";
        request.url = QUrl(server_->origin() + "/json");
        // The caller's own value must be replaced, not joined by a second Accept header, although
        // its name is written in lower case.
        request.setHeader("accept", "text/html");
        awaitTask(client.send(request));
        QCOMPARE(server_->last().headers.count("Accept"), size_t(1));
        QCOMPARE(server_->last().headers.find("Accept")->second, "application/json");

        // An error status is a response here, but a refused connection still throws. The temporary
        // client lives to the end of the full expression, so it outlasts the task.
        const auto failure = failureOf(JsonAcceptingHttpClient().postForm(
            QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(LocalHttpServer::closedPort())), {}));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpFailure::Kind::other);
    }

    void multipartFormsStreamFilesWithProgress() {
        QTemporaryDir dir;
        const QString path = dir.filePath("shot.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray content(300000, 'p');
        file.write(content);
        file.close();

        server_->reply("/upload", {204, ""});
        HttpRequest request;
        request.method = "POST";
        request.url = QUrl(server_->origin() + "/upload");
        request.setHeader("content-type",
                          "application/json");  // must not replace the multipart type
        // No file name is given apart from the path, yet the server must see "shot.png", the
        // path's last segment.
        request.formData = HttpFormData{"boundary-123",
                                        {{"key", "uploads/shot.png"}},
                                        {{"file", path, QString(), "image/png"}}};
        qint64 lastSent = 0;
        qint64 lastTotal = 0;
        // Each call overwrites the last, so after the upload the two variables hold the final
        // report. They are captured by reference and must outlive every send of this request.
        request.onSendProgress = [&](qint64 sent, qint64 total) {
            lastSent = sent;
            lastTotal = total;
        };
        HttpClient client;
        QCOMPARE(awaitTask(client.send(request)).statusCode, 204);
        const auto received = server_->last();
        QCOMPARE(received.files.find("key")->second.content, "uploads/shot.png");
        QCOMPARE(received.files.find("file")->second.filename, "shot.png");
        QCOMPARE(received.files.find("file")->second.content_type, "image/png");
        QCOMPARE(received.files.find("file")->second.content.size(), size_t(content.size()));
        // The total covers the whole multipart body with its boundaries, part headers and the key
        // field, so it exceeds the 300000 bytes of the file.
        QVERIFY(lastTotal > content.size());
        QCOMPARE(lastSent, lastTotal);

        // Only the path changes, so the exception can come from nothing but the missing file.
        request.formData->files.front().filePath = dir.filePath("gone.png");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(client.send(request)));
    }

  private:
    // Set only between initTestCase and cleanupTestCase, which decide when the server thread
    // starts and ends.
    std::unique_ptr<LocalHttpServer> server_;
    QStringList log_;
};

// Supplies a main with a QCoreApplication but no GUI. The moc include after it is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(HttpClientTest)
#include "http_client_test.moc"
