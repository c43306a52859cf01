/*
 * These tests drive sign-in and an authenticated profile request against a local HTTP server and
 * check where the bearer token ends up: in the credential store, in later request headers, and not
 * in the log or the storage box file. Each test registers canned replies, runs a probe coroutine
 * to its end through awaitTask, then inspects the server's last request and the stored state. The
 * server, log and box folder are shared by all tests. The box is not reset between them.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/network/base_remote_source.h"
#include "app/network/dio_provider.h"
#include "app/network/exceptions/app_exception.h"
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

const QString kToken = QStringLiteral("tok-4f9a.e21b");

// Inherits callApiWithErrorParser and wraps it in two requests. The coroutines use the probe
// through this, so it must outlive them; awaitTask ensures that by blocking until the task ends.
class SigninProbe : public BaseRemoteSource {
  public:
    QCoro::Task<HttpResponse> signin() {
        HttpClient& dio = DioProvider::dioWithHeaderToken();
        // A named local lives in the coroutine frame, so the query stays valid while the request
        // is suspended.
        const Json query{{"email", "member@example.com"}, {"password", "pa55word!"}};
        co_return co_await callApiWithErrorParser(
            dio.post(DioProvider::baseUrl() + "v3/sign_in", std::nullopt, query), true);
    }
    QCoro::Task<HttpResponse> profile() {
        co_return co_await callApiWithErrorParser(
            DioProvider::dioWithHeaderToken().get(DioProvider::baseUrl() + "v3/members/profile"));
    }
};

// What the credential store itself holds, past the in-memory copy.
std::optional<QString> storedToken() {
    CredentialStore::instance().clearCache();
    return QCoro::waitFor(CredentialStore::instance().readToken());
}

}  // namespace

// Runs against the real credential store (a D-Bus session with an unlocked keyring).
class AccessTokenTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QVERIFY(boxDir_.isValid());
        StorageBox::setFolder(boxDir_.path());
        server_ = std::make_unique<LocalHttpServer>();
        // Replies are registered under "/api/v3/..." with one slash, so the doubled slash here
        // must be collapsed before a request can match its reply.
        BuildConfig::instantiate(
            EnvConfig{"Tandrel", server_->origin() + "//api/", std::make_shared<AppLogger>()});
        DioProvider::prettyDioLogger()->setLineSink([this](const QString& line) { log_ << line; });
        Router::instance().setRoutes({{"/signin", {}, {}}});
        // A write and an uncached read prove that the store works. If either check fails, Qt Test
        // runs none of the test functions.
        QVERIFY(QCoro::waitFor(CredentialStore::instance().writeToken("probe")));
        QCOMPARE(storedToken(), std::optional<QString>("probe"));
    }
    void init() {
        // Also removes the "probe" value before the first test, which expects sign-in to go out
        // without an Authorization header.
        QCoro::waitFor(CredentialStore::instance().deleteToken());
        server_->clear();
        log_.clear();
    }
    void cleanupTestCase() {
        QCoro::waitFor(CredentialStore::instance().deleteToken());
        server_.reset();
    }

    void signinStoresTheTokenForLaterRequests() {
        server_->reply("/api/v3/sign_in", {200,
                                           R"({"message":"Signed in"})",
                                           "application/json",
                                           {{"token", kToken.toStdString()}}});
        server_->reply("/api/v3/members/profile", {200, R"({"id":1})"});
        SigninProbe probe;
        awaitTask(probe.signin());
        QCOMPARE(server_->last().headers.count("Authorization"), size_t(0));
        // storedToken() empties the cache, so the profile request below cannot rely on a copy that
        // sign-in left in memory.
        QCOMPARE(storedToken(), std::optional<QString>(kToken));

        awaitTask(probe.profile());
        QCOMPARE(server_->last().headers.find("Authorization")->second,
                 "Bearer " + kToken.toStdString());

        const QString log = log_.join('\n');
        // The masked header shows that request logging really ran; without it, the absence checks
        // below would pass on an empty log.
        QVERIFY(log.contains("╟ \"Authorization\": ********"));
        for (const QString& secret :
             {kToken, QStringLiteral("member@example.com"), QStringLiteral("pa55word")}) {
            QVERIFY2(!log.contains(secret), qPrintable(secret));
        }
        // Pending writes must reach the disk before the file is read directly.
        StorageBox::open().flush();
        QFile boxFile(StorageBox::open().mainPath());
        const QByteArray box = boxFile.open(QIODevice::ReadOnly) ? boxFile.readAll() : QByteArray();
        QVERIFY(!box.contains(kToken.toUtf8()));
    }

    // An absent header and a present but empty one must both count as no token.
    void signinWithoutTokenHeaderStoresNothing_data() {
        QTest::addColumn<bool>("emptyHeader");
        QTest::newRow("no header") << false;
        QTest::newRow("empty header") << true;
    }
    void signinWithoutTokenHeaderStoresNothing() {
        QFETCH(bool, emptyHeader);
        std::multimap<std::string, std::string> headers;
        if (emptyHeader) {
            headers.emplace("token", "");
        }
        server_->reply("/api/v3/sign_in",
                       {200, R"({"message":"Signed in"})", "application/json", headers});
        // The spy has to exist before the request, since it records only signals emitted after its
        // construction.
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        SigninProbe probe;
        QVERIFY_THROWS_EXCEPTION(AppException, awaitTask(probe.signin()));
        QCOMPARE(notices.count(), 0);
        QCOMPARE(storedToken(), std::nullopt);
    }

    void authFailureDeletesTheToken() {
        QVERIFY(QCoro::waitFor(CredentialStore::instance().writeToken(kToken)));
        server_->reply("/api/v3/members/profile", {401, R"({"message":"Unauthorized"})"});
        SigninProbe probe;
        QVERIFY_THROWS_EXCEPTION(AppException, awaitTask(probe.profile()));
        QCOMPARE(server_->last().headers.find("Authorization")->second,
                 "Bearer " + kToken.toStdString());
        // The deletion was started by the erase; the store answers once it is through.
        QTRY_COMPARE(storedToken(), std::nullopt);
        // Compares the whole box, so any key left over from an earlier test would fail this too.
        QCOMPARE(StorageBox::open().contents(), (Json{{"initialPage", "INITIALPAGE.NO_AUTH"}}));
    }

  private:
    // Removes the folder and the box file in it when the test object is destroyed.
    QTemporaryDir boxDir_;
    std::unique_ptr<LocalHttpServer> server_;
    QStringList log_;
};

QTEST_GUILESS_MAIN(AccessTokenTest)
#include "access_token_test.moc"
