/*
 * Checks how a failed HTTP call turns into a typed exception with a user-facing message. The early
 * tests call the mapping functions directly with hand-made failures. The later ones send real
 * requests through a small data source to a local server, then look at the exception, the notices
 * shown, the stored session and the route stack. Server, storage box, router and HTTP client are
 * shared by the tests, so the per-test setup puts a signed-in session back before each one. A test
 * that changes a client setting has to restore it itself.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/network/base_remote_source.h"
#include "app/network/dio_provider.h"
#include "app/network/error_handlers.h"
#include "app/network/exceptions/api_exception.h"
#include "app/network/exceptions/network_exception.h"
#include "app/network/exceptions/not_found_exception.h"
#include "app/network/exceptions/service_unavailable_exception.h"
#include "app/network/exceptions/timeout_exception.h"
#include "await_task.h"
#include "flavors/build_config.h"
#include "local_http_server.h"
#include "platform/credential_store.h"
#include "platform/notices.h"
#include "platform/router.h"
#include "platform/storage_box.h"

using namespace tandrel;
using tandrel::testing::awaitTask;
using tandrel::testing::LocalHttpServer;

namespace {

const QString kDefaultMessage = QStringLiteral("Something went wrong. Please try again later.}");

// What an action threw, reduced to two strings so that a data row can state the expected outcome
// as plain text.
struct Thrown {
    QString type;
    QString message;
};

// Runs the action and reports the exception by its own typeName(), so a derived type caught
// through a base reference still gives its real name. TimeoutException has its own handler beside
// the BaseException one. An exception of another type is not caught here and leaves through the
// caller.
Thrown thrownBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const BaseException& error) {
        return {error.typeName(), error.message()};
    } catch (const TimeoutException& error) {
        return {error.typeName(), error.message()};
    }
    // A type name that no row expects, so an action that wrongly succeeds fails the type
    // comparison with a readable value.
    return {QStringLiteral("nothing"), QString()};
}

// Builds a bad-response failure. A negative status stands for a failure that carries no response
// object at all, which differs from a response with an empty body; the "no response" row passes -1
// to get it.
HttpFailure badResponse(int status, const QByteArray& body) {
    if (status < 0) {
        return HttpFailure(HttpFailure::Kind::badResponse, "no response");
    }
    HttpResponse response;
    response.statusCode = status;
    response.body = body;
    return HttpFailure(HttpFailure::Kind::badResponse, "Http status error", response);
}

// A data source with one endpoint shaped like the feature ones.
class ProbeSource : public BaseRemoteSource {
  public:
    // The flag picks both the request and the second argument of callApiWithErrorParser: a sign-in
    // is a POST with the credentials in the query, anything else a plain GET. The wrapper is
    // awaited here, so its exceptions surface from this task.
    QCoro::Task<HttpResponse> call(QString address, bool isLogin) {
        HttpClient& dio = DioProvider::dioWithHeaderToken();
        // These values are searched for in the captured log by wrapperHandlesServiceAnswers, so
        // the two places have to change together.
        const Json query{{"email", "member@example.com"}, {"password", "pa55word!"}};
        if (isLogin) {
            co_return co_await callApiWithErrorParser(dio.post(address, std::nullopt, query), true);
        }
        co_return co_await callApiWithErrorParser(dio.get(address), false);
    }
    // Puts a ready-made task through the wrapper with its default second argument, so a test can
    // inject failures that no server answer could cause. The task is moved on because it has a
    // single owner.
    QCoro::Task<HttpResponse> wrap(QCoro::Task<HttpResponse> pending) {
        co_return co_await callApiWithErrorParser(std::move(pending));
    }
};

// The co_return makes this a coroutine, so what the thrower throws is kept in the task and comes
// out when the task is awaited, as with a real pending call. Without it the exception would escape
// before the wrapper was entered.
QCoro::Task<HttpResponse> failingWith(std::function<void()> thrower) {
    thrower();
    co_return HttpResponse{};
}

}  // namespace

// Qt Test runs initTestCase once, then init before each test function and each data row, so rows
// may sign the session out without affecting the next one.
class ErrorMappingTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QVERIFY(boxDir_.isValid());
        // The folder is set before the box is first opened here, which keeps the test's data
        // inside the temporary directory.
        StorageBox::setFolder(boxDir_.path());
        // The server has to exist before the build configuration, which takes its origin as the
        // base of the API address.
        server_ = std::make_unique<LocalHttpServer>();
        BuildConfig::instantiate(
            EnvConfig{"Tandrel", server_->origin() + "//api/", std::make_shared<AppLogger>()});
        QCoro::waitFor(CredentialStore::instance().deleteToken());
        // The logger's lines are collected in log_, which lets a test assert what was not written
        // to the log.
        DioProvider::prettyDioLogger()->setLineSink([this](const QString& line) { log_ << line; });
    }
    // Restores a signed-in session: "/main" alone on the stack and three keys in the box. The
    // routes are registered before offAllNamed because reset comes first and the stack is then
    // built from a known set.
    void init() {
        server_->clear();
        log_.clear();
        Router::instance().reset();
        Router::instance().setRoutes({{"/signin", {}, {}}, {"/main", {}, {}}});
        Router::instance().offAllNamed("/main");
        StorageBox& box = StorageBox::open();
        // A row that signed out leaves its own initialPage value behind, so the box is emptied
        // before it is filled again.
        box.erase();
        box.write("initialPage", Json("INITIALPAGE.AUTHORIZED"));
        box.write("user", Json{{"id", 3}, {"name", "Ann"}});
        // An extra key beside the session ones. The sign-out checks compare the whole box, so they
        // also prove that this key is gone.
        box.write("CAPTURE", Json("[]"));
    }
    void cleanupTestCase() { server_.reset(); }

    void failureKindsMapToExceptions_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        using K = HttpFailure::Kind;
        // A connect timeout maps to the general AppException, while send and receive timeouts map
        // to TimeoutException. Code that catches only TimeoutException therefore does not see a
        // failed connect.
        QTest::newRow("connect timeout") << int(K::connectTimeout) << "AppException"
                                         << "Connection timeout with API server";
        QTest::newRow("send timeout") << int(K::sendTimeout) << "TimeoutException"
                                      << "Send timeout in connection with API server";
        QTest::newRow("receive timeout") << int(K::receiveTimeout) << "TimeoutException"
                                         << "Receive timeout in connection with API server";
        QTest::newRow("cancel") << int(K::cancel) << "AppException"
                                << "Request to API server was cancelled";
        QTest::newRow("other") << int(K::other) << "NetworkException"
                               << "There is no internet connection";
    }
    // Checks the mapping twice: by the names the mapped value reports, and by what raise() really
    // throws. The low-level text is passed in to show that the fixed message for the kind replaces
    // it.
    void failureKindsMapToExceptions() {
        QFETCH(int, kind);
        QFETCH(QString, type);
        QFETCH(QString, message);
        const MappedException mapped =
            handleDioError(HttpFailure(HttpFailure::Kind(kind), "low-level text"));
        QCOMPARE(mapped.typeName(), type);
        QCOMPARE(mapped.message(), message);
        const Thrown thrown = thrownBy([&] { mapped.raise(); });
        QCOMPARE(thrown.type, type);
        QCOMPARE(thrown.message, message);
    }

    // The rows fix the order of decisions. The status picks the type, 503 has a fixed message
    // whatever the body holds, and other statuses take the message from a JSON object body or fall
    // back to the default text.
    void responsesMapByStatusAndBody_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("401 message")
            << 401 << QByteArray(R"({"message":"Unauthorized"})") << "ApiException"
            << "Unauthorized";
        QTest::newRow("422 full body")
            << 422 << QByteArray(R"({"statusCode":422,"status":"error","message":"Name taken"})")
            << "ApiException"
            << "Name taken";
        QTest::newRow("404 message")
            << 404 << QByteArray(R"({"message":"No such task"})") << "NotFoundException"
            << "No such task";
        // An empty body gives the default message, whereas the next row, a valid object without a
        // message, gives an empty string. The two cases are kept apart on purpose by the expected
        // values.
        QTest::newRow("404 no body")
            << 404 << QByteArray() << "NotFoundException" << kDefaultMessage;
        QTest::newRow("404 no message")
            << 404 << QByteArray(R"({"status":"x"})") << "NotFoundException"
            << "";
        QTest::newRow("503 message ignored")
            << 503 << QByteArray(R"({"message":"later"})") << "ServiceUnavailableException"
            << "Service Temporarily Unavailable";
        // The body is not JSON, yet the type stays ServiceUnavailableException, so 503 does not
        // depend on the body being parsed.
        QTest::newRow("503 html") << 503 << QByteArray("<html>down</html>")
                                  << "ServiceUnavailableException"
                                  << "Service Temporarily Unavailable";
        QTest::newRow("500 text") << 500 << QByteArray("oops") << "ApiException" << kDefaultMessage;
        QTest::newRow("500 array") << 500 << QByteArray("[1]") << "ApiException" << kDefaultMessage;
        QTest::newRow("500 message not a text")
            << 500 << QByteArray(R"({"message":42})") << "ApiException" << kDefaultMessage;
        // One field of the wrong type discards the whole body: the message "m" is a valid text but
        // the default is used, because status holds the number 5.
        QTest::newRow("500 status word not a text")
            << 500 << QByteArray(R"({"status":5,"message":"m"})") << "ApiException"
            << kDefaultMessage;
        // With HTTP status 200 the statusCode inside the body decides. Here 200 with statusCode
        // 404 becomes NotFoundException and keeps the message "gone".
        QTest::newRow("200 takes statusCode")
            << 200 << QByteArray(R"({"statusCode":404,"message":"gone"})") << "NotFoundException"
            << "gone";
        QTest::newRow("200 statusCode 503")
            << 200 << QByteArray(R"({"statusCode":503})") << "ServiceUnavailableException"
            << "Service Temporarily Unavailable";
        QTest::newRow("200 without statusCode")
            << 200 << QByteArray(R"({"message":"x"})") << "ApiException" << kDefaultMessage;
        // The text "422" is not converted to a number, so the row ends like the one without
        // statusCode: ApiException with the default message.
        QTest::newRow("200 statusCode as text")
            << 200 << QByteArray(R"({"statusCode":"422","message":"x"})") << "ApiException"
            << kDefaultMessage;
        QTest::newRow("no response") << -1 << QByteArray() << "ApiException" << kDefaultMessage;
    }
    void responsesMapByStatusAndBody() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, type);
        QFETCH(QString, message);
        const MappedException mapped = _parseDioErrorResponse(badResponse(status, body));
        QCOMPARE(mapped.typeName(), type);
        QCOMPARE(mapped.message(), message);
        // The first checks call the response parser directly. This one goes through the general
        // entry point and makes sure a bad response is handed to the same parser.
        QCOMPARE(handleDioError(badResponse(status, body)).typeName(), type);
    }

    // The macro accepts a thrown type derived from the named one, so these lines pin down what
    // callers may catch: a 404 as ApiException, a 503 as BaseApiException, a 422 as AppException.
    void exceptionHierarchy() {
        QVERIFY_THROWS_EXCEPTION(ApiException,
                                 _parseDioErrorResponse(badResponse(404, {})).raise());
        QVERIFY_THROWS_EXCEPTION(BaseApiException,
                                 _parseDioErrorResponse(badResponse(503, {})).raise());
        QVERIFY_THROWS_EXCEPTION(AppException,
                                 _parseDioErrorResponse(badResponse(422, {})).raise());
        const AppException generic = handleError("boom");
        QCOMPARE(generic.message(), "boom");
    }

    // The notice column tells whether an error notice must appear, signsOut whether the session
    // must end. A successful status with an unusable body throws but shows no notice.
    void wrapperHandlesServiceAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("isLogin");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<bool>("signsOut");
        const QString json = "application/json";
        // Signing out follows the message, not the status. This row and the 500 row below have
        // "auth" in their messages, in different letter case, and sign out; the 401 saying
        // "Forbidden" does not.
        QTest::newRow("401 about authorization signs out")
            << 401 << R"({"statusCode":401,"status":"error","message":"You are not Authorized"})"
            << json << 0 << false << "ApiException"
            << "You are not Authorized" << true << true;
        QTest::newRow("500 about OAuth signs out")
            << 500 << R"({"message":"OAuth session ended"})" << json << 0 << false << "ApiException"
            << "OAuth session ended" << true << true;
        QTest::newRow("422 shows its message")
            << 422
            << R"({"statusCode":422,"status":"unprocessable","message":"Title cannot be blank"})"
            << json << 0 << false << "ApiException"
            << "Title cannot be blank" << true << false;
        QTest::newRow("401 without the word stays signed in")
            << 401 << R"({"message":"Forbidden"})" << json << 0 << false << "ApiException"
            << "Forbidden" << true << false;
        QTest::newRow("503 any body") << 503 << "<html>maintenance</html>"
                                      << "text/html" << 0 << false << "ServiceUnavailableException"
                                      << "Service Temporarily Unavailable" << true << false;
        QTest::newRow("404 without body") << 404 << "" << json << 0 << false << "NotFoundException"
                                          << kDefaultMessage << true << false;
        QTest::newRow("200 array is unexpected")
            << 200 << "[1,2]" << json << 0 << false << "AppException"
            << "The service answered with a body that is not a JSON object" << false << false;
        QTest::newRow("200 text is unexpected")
            << 200 << "hello"
            << "text/plain" << 0 << false << "AppException"
            << "The service answered with a body that is not a JSON object" << false << false;
        // The body is a valid object, but the reply sends no token header, so a sign-in fails
        // where an ordinary call would have succeeded.
        QTest::newRow("sign-in without token header")
            << 200 << R"({"message":"ok"})" << json << 0 << true << "AppException"
            << "The sign-in response carries no access token" << false << false;
        // The server waits 1500 ms and the test sets a 200 ms limit for delayed rows, so the limit
        // runs out well before the answer.
        QTest::newRow("receive timeout")
            << 200 << "{}" << json << 1500 << false << "TimeoutException"
            << "Receive timeout in connection with API server" << true << false;
    }
    void wrapperHandlesServiceAnswers() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, contentType);
        QFETCH(int, delayMs);
        QFETCH(bool, isLogin);
        QFETCH(QString, type);
        QFETCH(QString, message);
        QFETCH(bool, notice);
        QFETCH(bool, signsOut);
        server_->reply("/api/v3/probe",
                       {status, body.toStdString(), contentType.toStdString(), {}, delayMs});
        DioProvider::dioWithHeaderToken().setReceiveTimeout(delayMs > 0 ? 200 : 60000);
        const Json boxBefore = StorageBox::open().contents();
        // The spy has to exist before the call, since it records only signals emitted after it is
        // connected.
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);

        ProbeSource source;
        const Thrown thrown =
            thrownBy([&] { awaitTask(source.call(DioProvider::baseUrl() + "v3/probe", isLogin)); });
        // The client is shared, and a failing QCOMPARE returns from the function at once.
        // Restoring the long limit before the comparisons keeps a failed row from giving 200 ms to
        // later tests.
        DioProvider::dioWithHeaderToken().setReceiveTimeout(60000);

        QCOMPARE(thrown.type, type);
        QCOMPARE(thrown.message, message);
        QCOMPARE(notices.count(), notice ? 1 : 0);
        if (notice) {
            QCOMPARE(notices.at(0).at(0).toString(), "Error");
            QCOMPARE(notices.at(0).at(1).toString(), message);
            QCOMPARE(notices.at(0).at(2).value<QColor>(), QColor::fromRgba(0xFFEF5350));
        }
        // A sign-out must leave exactly one key in the box and only "/signin" on the stack.
        // Otherwise the box must equal the snapshot taken before the call.
        if (signsOut) {
            QCOMPARE(StorageBox::open().contents(), (Json{{"initialPage", "INITIALPAGE.NO_AUTH"}}));
            QCOMPARE(Router::instance().stackNames(), QStringList{"/signin"});
        } else {
            QCOMPARE(StorageBox::open().contents(), boxBefore);
            QCOMPARE(Router::instance().stackNames(), QStringList{"/main"});
        }
        const QString log = log_.join('\n');
        QVERIFY(!log.contains("member@example.com"));
        // The search text leaves out the final "!" of the password, so it matches whether or not
        // that character was percent-encoded in the logged address.
        QVERIFY(!log.contains("pa55word"));
    }

    // Nothing listens on the port, so the failure comes from the connection itself, with no status
    // or body. It shows one notice and leaves the session alone.
    void refusedConnectionIsNoInternet() {
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        ProbeSource source;
        const Thrown thrown = thrownBy([&] {
            awaitTask(source.call(QStringLiteral("http://127.0.0.1:%1//api/v3/probe")
                                      .arg(LocalHttpServer::closedPort()),
                                  false));
        });
        QCOMPARE(thrown.type, "NetworkException");
        QCOMPARE(thrown.message, "There is no internet connection");
        QCOMPARE(notices.count(), 1);
        QCOMPARE(Router::instance().stackNames(), QStringList{"/main"});
    }

    // An array body is accepted with 201 and an empty one with 204, although the same kind of
    // array is rejected with 200 in wrapperHandlesServiceAnswers.
    void successReturnsTheResponse_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::newRow("200 object") << 200 << R"({"data":[1]})";
        QTest::newRow("201 array") << 201 << "[1]";
        QTest::newRow("204 empty") << 204 << "";
    }
    void successReturnsTheResponse() {
        QFETCH(int, status);
        QFETCH(QString, body);
        server_->reply("/api/v3/probe", {status, body.toStdString()});
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        ProbeSource source;
        const HttpResponse response =
            awaitTask(source.call(DioProvider::baseUrl() + "v3/probe", false));
        QCOMPARE(response.statusCode, status);
        QCOMPARE(response.body, body.toUtf8());
        QCOMPARE(notices.count(), 0);
    }

    // Exceptions that are not HTTP failures take another path through the wrapper. One that is
    // already a mapped type passes unchanged, a standard exception becomes AppException with its
    // what() text, and neither shows a notice.
    void otherErrorsOfThePendingCall() {
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        ProbeSource source;
        Thrown thrown = thrownBy([&] {
            awaitTask(source.wrap(failingWith([] { throw NotFoundException("kept as is"); })));
        });
        QCOMPARE(thrown.type, "NotFoundException");
        QCOMPARE(thrown.message, "kept as is");
        thrown = thrownBy([&] {
            awaitTask(source.wrap(failingWith([] { throw std::runtime_error("disk gone"); })));
        });
        QCOMPARE(thrown.type, "AppException");
        QCOMPARE(thrown.message, "disk gone");
        QCOMPARE(notices.count(), 0);
    }

    void signOutWithoutSigninRouteStillSignsOut() {
        // Removes the routes that init registered, so "/signin" cannot be opened. The stored
        // session must still be cleared, and the stack stays empty.
        Router::instance().reset();
        server_->reply("/api/v3/probe", {401, R"({"message":"Unauthenticated"})"});
        ProbeSource source;
        const Thrown thrown =
            thrownBy([&] { awaitTask(source.call(DioProvider::baseUrl() + "v3/probe", false)); });
        QCOMPARE(thrown.type, "ApiException");
        QCOMPARE(StorageBox::open().contents(), (Json{{"initialPage", "INITIALPAGE.NO_AUTH"}}));
        QVERIFY(Router::instance().stackNames().isEmpty());
    }

    // Both requests are started before either is awaited, and the 50 ms delay keeps them in flight
    // together, so the second failure arrives when the first has already ended the session.
    void concurrentAuthFailuresLeaveOneSignedOutState() {
        server_->reply("/api/v3/probe",
                       {401, R"({"message":"auth expired"})", "application/json", {}, 50});
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        ProbeSource source;
        // The outcome is captured as a value, so a failure of one call does not throw out of the
        // test before the other has been waited for.
        auto first = tandrel::testing::captureOutcome(
            source.call(DioProvider::baseUrl() + "v3/probe", false));
        auto second = tandrel::testing::captureOutcome(
            source.call(DioProvider::baseUrl() + "v3/probe", false));
        QVERIFY(QCoro::waitFor(std::move(first)).error);
        QVERIFY(QCoro::waitFor(std::move(second)).error);
        // The second answer belongs to the session the first one ended: it says nothing more.
        QCOMPARE(notices.count(), 1);
        QCOMPARE(StorageBox::open().contents(), (Json{{"initialPage", "INITIALPAGE.NO_AUTH"}}));
        QCOMPARE(Router::instance().stackNames(), QStringList{"/signin"});
    }

  private:
    QTemporaryDir boxDir_;
    std::unique_ptr<LocalHttpServer> server_;
    // Filled by the logger's sink and cleared by init, so it holds the lines of the current row
    // only.
    QStringList log_;
};

QTEST_GUILESS_MAIN(ErrorMappingTest)
#include "error_mapping_test.moc"
