// Account records, the version comparison, the token answer and the loopback redirect listener,
// all without the stand-in service.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include "app/core/helper/desktop_oauth_manager.h"
#include "app/core/helper/oauth_exception.h"
#include "app/core/helper/version_compare.h"
#include "app/data/model/response/get_profile_response.h"
#include "app/data/model/response/get_workspace_response.h"
#include "app/data/model/response/select_workspace_response.h"
#include "app/data/model/response/signin_response.h"
#include "flavors/build_config.h"
#include "flavors/settings.h"
#include "platform/url_launcher.h"

using namespace tandrel;

// QtTest keeps column values as QVariant, so the type of the "expected" column in
// updateComparison_data has to be known to the meta-type system.
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// A status of 0 means that no HTTP answer came, either because the wait ran out or because the
// connection failed. secondFlowReplacesTheFirst relies on this to tell a closed listener from one
// that answers 400.
struct Answer {
    int status = 0;
    QByteArray body;
};

// One GET as a browser would send it, waiting for the answer.
Answer browserGet(const QUrl& url) {
    // The manager is the parent of the reply it returns, so the early return after a timeout leaks
    // nothing: the pending reply goes down with this local object.
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    // Attaching the spy after get() loses no signal, as finished is emitted from the event loop
    // and not from inside get(). wait() then runs that loop, which also lets objects living in
    // this thread, such as a flow under test, do their work while the request is pending.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!finished.wait(10000)) {
        return {};
    }
    // A refused connection finishes too, but without a status attribute. The invalid QVariant then
    // converts to 0, the same value as after a timeout.
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  reply->readAll()};
    reply->deleteLater();
    return answer;
}

// Records what the "browser" was asked to open.
struct FakeBrowser {
    QList<QUrl> opened;
    FakeBrowser() {
        // The handler holds a pointer to this object, so a FakeBrowser must stay where it was
        // built and is not to be copied or moved. Returning true reports a successful launch;
        // browserThatCannotOpenFailsTheFlow covers the false case.
        UrlLauncher::setHandler([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    // Takes the lambda out of the launcher before the object it points to disappears; otherwise a
    // launch in a later test would write into a dead list.
    ~FakeBrowser() { UrlLauncher::setHandler({}); }
    QString parameter(int index, const QString& name) const {
        // at() needs a valid index, so callers must know that the launch has happened.
        // FullyDecoded resolves percent escapes but leaves a "+" as it is, so a space has to
        // arrive as %20 to compare equal to a space.
        return QUrlQuery(opened.at(index)).queryItemValue(name, QUrl::FullyDecoded);
    }
    // The redirect address with 127.0.0.1 in place of "localhost" and the given query.
    QUrl redirect(int index, const QString& path, const QString& query) const {
        // Scheme and port are kept from the redirect_uri that the flow announced. The port is what
        // leads to the right listener, and the numeric host avoids a name lookup that could yield
        // the IPv6 loopback address.
        QUrl url(parameter(index, QStringLiteral("redirect_uri")));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPath(path);
        url.setQuery(query);
        return url;
    }
};

// On success credentials is filled, on an OAuthException failure and message are. Tests declare it
// before the manager, so it is destroyed after the manager and outlives whatever the flow still
// does during that destruction.
struct FlowResult {
    bool done = false;
    std::optional<OAuthCredentials> credentials;
    std::optional<OAuthException::Kind> failure;
    QString message;
};

// A QCoro task starts at once and runs up to its first real suspension before the call returns,
// and dropping the returned task does not cancel it. The tests use this to start a flow and go on
// while it waits. Both arguments are references, so they must live as long as the coroutine may
// still run.
QCoro::Task<void> runFlow(DesktopOAuthManager& manager, FlowResult& result) {
    try {
        result.credentials = co_await manager.login();
    } catch (const OAuthException& error) {
        // Only OAuthException is turned into a result. Any other exception ends up in the dropped
        // task and leaves done false, which shows up as a failed QTRY_VERIFY(result.done).
        result.failure = error.kind();
        result.message = QString::fromUtf8(error.what());
    }
    // Set last, on success and on failure alike, so whoever sees done can read the other fields.
    result.done = true;
}

}  // namespace

// QtTest runs the private slots as tests, initTestCase before the others. A slot ending in _data
// fills a table, and the slot with the same name without that ending then runs once per row. The
// flow tests share the process-wide UrlLauncher handler, so each one has to clear it when it ends.
class AccountRecordsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // The order matters: the variable must be in the environment before the settings are
        // reloaded, and the build configuration is made from the loaded settings.
        // authorizationAddress later expects this host and path in the opened address.
        qputenv("TANDREL_GOOGLE_AUTH_ENDPOINT", "https://accounts.example.com/o/oauth2/v2/auth");
        Settings::reload();
        BuildConfig::instantiate(EnvConfig::fromSettings());
    }

    void signinResponseShapes_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("parses");
        // hasMessage and hasUser count only for rows that parse; in the rejected rows their false
        // is just a filler.
        QTest::addColumn<bool>("hasMessage");
        QTest::addColumn<bool>("hasUser");
        QTest::newRow("full")
            << R"({"status":"ok","message_title":"Welcome","message":{"user":{"id":"u1","email":"a@b.c"}}})"
            << true << true << true;
        QTest::newRow("no message") << R"({"status":"ok"})" << true << false << false;
        QTest::newRow("message without user") << R"({"message":{}})" << true << true << false;
        // An explicit null is treated like a missing key, whereas a value of the wrong type, as in
        // the next rows, rejects the whole body.
        QTest::newRow("null user") << R"({"message":{"user":null}})" << true << true << false;
        QTest::newRow("message is a text") << R"({"message":"hello"})" << false << false << false;
        QTest::newRow("user email is a number")
            << R"({"message":{"user":{"email":5}}})" << false << false << false;
        QTest::newRow("body is a list") << R"([])" << false << false << false;
    }

    void signinResponseShapes() {
        QFETCH(QString, body);
        QFETCH(bool, parses);
        QFETCH(bool, hasMessage);
        QFETCH(bool, hasUser);
        try {
            const SigninResponse response = SigninResponse::fromJson(Json::parse(toStd(body)));
            // Reached only if fromJson did not throw, so a body that should be refused but is
            // accepted fails here. The catch block checks the opposite direction, and an exception
            // of another type is not accepted as a refusal.
            QVERIFY(parses);
            QCOMPARE(response.message.has_value(), hasMessage);
            // The left side of && guards the dereference: without a message the result is false,
            // which is what the "no message" row expects.
            QCOMPARE(response.message && response.message->user.has_value(), hasUser);
        } catch (const std::invalid_argument&) {
            QVERIFY(!parses);
        }
    }

    void userRecordWritesEveryKeyInOrder() {
        const SigninUser user =
            SigninUser::fromJson(Json::parse(R"({"email":"m@t.test","online":true,"extra":1})"));
        const Json json = user.toJson();
        std::vector<std::string> keys;
        // The keys are collected in the order in which the Json object iterates, so this pins the
        // insertion order as well as the set of keys. A container sorted by name would put
        // "area_code" first and fail the comparison.
        for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
        const std::vector<std::string> expected{"created_at",
                                                "updated_at",
                                                "id",
                                                "email",
                                                "name",
                                                "country",
                                                "area_code",
                                                "phone_number",
                                                "status_message",
                                                "availability_status",
                                                "timezone_area",
                                                "timezone_time",
                                                "locale",
                                                "last_online_at",
                                                "last_device_type",
                                                "online",
                                                "initial_name",
                                                "color_label",
                                                "country_code",
                                                "avatar",
                                                "availability_updated_at",
                                                "email_verification",
                                                "is_complete",
                                                "pin_code"};
        QCOMPARE(keys, expected);  // no pubnub_object when absent, no unknown keys
        // Fields missing in the input are written as null, not left out. The optional nested
        // objects behave differently: pubnub_object, and custom inside it, are omitted when
        // absent.
        QVERIFY(json["id"].is_null());
        QCOMPARE(json["online"], Json(true));

        const SigninUser withChat = SigninUser::fromJson(
            Json::parse(R"({"pubnub_object":{"id":"p1","eTag":"e","custom":{"status":"busy"}}})"));
        const Json chat = withChat.toJson()["pubnub_object"];
        QCOMPARE(chat["eTag"], Json("e"));
        QCOMPARE(chat["custom"]["status"], Json("busy"));
        QVERIFY(!SigninUser::fromJson(Json::parse(R"({"pubnub_object":{"id":"p1"}})"))
                     .toJson()["pubnub_object"]
                     .contains("custom"));
    }

    void profileNeedsItsRequiredTexts_data() {
        // The user as a whole may be missing, but once present it needs email, name and user_type
        // as texts. The middle rows take away one of these at a time.
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<bool>("hasUser");
        QTest::newRow("complete")
            << R"({"user":{"email":"a@b.c","name":"A","user_type":"Member","groups":[{"id":"g","sub_groups":[{"id":"s"}]}],"organizations":[{"id":"o","total_members":3}],"external_groups":["x"]}})"
            << true << true;
        QTest::newRow("no user") << R"({})" << true << false;
        QTest::newRow("no email") << R"({"user":{"name":"A","user_type":"Member"}})" << false
                                  << false;
        QTest::newRow("no name") << R"({"user":{"email":"a@b.c","user_type":"Member"}})" << false
                                 << false;
        QTest::newRow("no user_type")
            << R"({"user":{"email":"a@b.c","name":"A"}})" << false << false;
        // For a required text null is as bad as a missing key, unlike the null user in
        // signinResponseShapes_data, which is accepted as absent.
        QTest::newRow("user_type null")
            << R"({"user":{"email":"a@b.c","name":"A","user_type":null}})" << false << false;
        // A single element of the wrong type in a list is enough to reject the complete profile;
        // it is not skipped.
        QTest::newRow("external group not a text")
            << R"({"user":{"email":"a","name":"A","user_type":"M","external_groups":[1]}})" << false
            << false;
    }

    void profileNeedsItsRequiredTexts() {
        QFETCH(QString, body);
        QFETCH(bool, parses);
        QFETCH(bool, hasUser);
        try {
            const GetProfileResponse response =
                GetProfileResponse::fromJson(Json::parse(toStd(body)));
            QVERIFY(parses);
            QCOMPARE(response.user.has_value(), hasUser);
        } catch (const std::invalid_argument&) {
            QVERIFY(!parses);
        }
    }

    void workspaceRecords() {
        const auto page = GetWorkspaceResponse::fromJson(
            Json::parse(R"({"organizations":[{"name":"No id"},{"id":"o2","total_members":4}]})"));
        QCOMPARE(page.organizations.size(), size_t(2));
        // An organization without an id is kept with an empty optional, so callers have to check
        // the id before they dereference it.
        QVERIFY(!page.organizations[0].id);
        QCOMPARE(*page.organizations[1].totalMembers, 4);
        // A missing "organizations" key gives an empty list and no exception, and a missing
        // "organization" likewise gives an empty optional.
        QVERIFY(GetWorkspaceResponse::fromJson(Json::object()).organizations.empty());
        QVERIFY(!SelectWorkspaceResponse::fromJson(Json::object()).organization);
        const Json stored = SelectWorkspaceResponse::fromJson(
                                Json::parse(R"({"organization":{"id":"o1","name":"Acme"}})"))
                                .organization->toJson();
        // Two keys went in and twenty come out, so the stored form also carries the fields that
        // were not given, starting with created_at.
        QCOMPARE(stored.size(), size_t(20));
        QCOMPARE(stored.begin().key(), std::string("created_at"));
        QCOMPARE(stored["name"], Json("Acme"));
    }

    void updateComparison_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("app");
        // Three outcomes: true for a newer server version, false for the same or an older one, and
        // no value when the server text cannot be read as a version.
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("same") << "1.2.3"
                              << "1.2.3" << std::optional<bool>(false);
        QTest::newRow("newer minor") << "1.3.3"
                                     << "1.2.3" << std::optional<bool>(true);
        // Parts are compared from the left and the first difference decides: 1 equals 1, then 3 is
        // greater than 2, so the lower patch 0 against 3 no longer counts.
        QTest::newRow("newer minor, lower patch") << "1.3.0"
                                                  << "1.2.3" << std::optional<bool>(true);
        QTest::newRow("newer patch") << "1.2.4"
                                     << "1.2.3" << std::optional<bool>(true);
        QTest::newRow("older patch") << "1.2.2"
                                     << "1.2.3" << std::optional<bool>(false);
        QTest::newRow("newer major") << "2.3.3"
                                     << "1.2.3" << std::optional<bool>(true);
        QTest::newRow("older server") << "1.0"
                                      << "1.2.3" << std::optional<bool>(false);
        QTest::newRow("two parts, newer") << "2.0"
                                          << "1.2.3" << std::optional<bool>(true);
        QTest::newRow("missing part is 0") << "1.2"
                                           << "1.2.0" << std::optional<bool>(false);
        // As numbers 10 is greater than 9; compared as texts "10" would sort before "9" and the
        // update would be missed.
        QTest::newRow("numbers, not texts") << "1.10.0"
                                            << "1.9.0" << std::optional<bool>(true);
        QTest::newRow("four parts") << "1.2.3.1"
                                    << "1.2.3" << std::optional<bool>(true);
        QTest::newRow("empty") << ""
                               << "1.2.3" << std::optional<bool>();
        QTest::newRow("not a number") << "1.2.x"
                                      << "1.2.3" << std::optional<bool>();
        QTest::newRow("sign") << "1.+2.3"
                              << "1.2.3" << std::optional<bool>();
        // The dot announces a part that is then empty. That makes the text unreadable, unlike
        // "1.2" above, where the part is simply not there and counts as 0.
        QTest::newRow("trailing dot") << "1.2."
                                      << "1.2.3" << std::optional<bool>();
    }

    void updateComparison() {
        QFETCH(QString, server);
        QFETCH(QString, app);
        QFETCH(std::optional<bool>, expected);
        QCOMPARE(VersionCompare::isUpdateAvailable(server, app), expected);
    }

    void pkceVerifierAndChallenge() {
        const QString first = DesktopOAuthManager::generateCodeVerifier();
        const QString second = DesktopOAuthManager::generateCodeVerifier();
        // 128 is the longest verifier that PKCE allows, and the pattern below admits just the
        // unreserved URL characters, so the verifier can be sent without escaping.
        QCOMPARE(first.size(), 128);
        QVERIFY(
            QRegularExpression(QStringLiteral("^[A-Za-z0-9._~-]{128}$")).match(first).hasMatch());
        QVERIFY(first != second);
        // RFC 7636, appendix B.
        QCOMPARE(DesktopOAuthManager::codeChallenge(
                     QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
                 QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
        QVERIFY(DesktopOAuthManager::generateState() != DesktopOAuthManager::generateState());
    }

    void tokenAnswers_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("idToken");
        QTest::newRow("bearer with id token")
            << R"({"access_token":"a","token_type":"Bearer","id_token":"i","expires_in":3599,"scope":"openid email"})"
            << true << "i";
        // The token type is compared without regard to case, and id_token, expires_in and scope
        // may all be missing.
        QTest::newRow("lower-case bearer, no id token")
            << R"({"access_token":"a","token_type":"bearer"})" << true << "";
        QTest::newRow("no access token")
            << R"({"token_type":"Bearer","id_token":"i"})" << false << "";
        QTest::newRow("other token type")
            << R"({"access_token":"a","token_type":"mac"})" << false << "";
        QTest::newRow("no token type") << R"({"access_token":"a"})" << false << "";
        QTest::newRow("error answer") << R"({"error":"invalid_grant"})" << false << "";
        // expires_in may be left out, but if it is there it has to be a number; a text makes the
        // whole answer fail.
        QTest::newRow("expires_in a text")
            << R"({"access_token":"a","token_type":"bearer","expires_in":"soon"})" << false << "";
        QTest::newRow("not an object") << R"("text")" << false << "";
    }

    void tokenAnswers() {
        QFETCH(QString, body);
        QFETCH(bool, accepted);
        QFETCH(QString, idToken);
        // The time is taken once and handed in, so the expiry can be compared exactly: now plus
        // 3599 seconds, with no tolerance for the time the test takes.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        try {
            const auto credentials = OAuthCredentials::fromTokenResponse(
                Json::parse(toStd(body)), QStringLiteral("https://t/token"),
                {QStringLiteral("openid")}, now);
            QVERIFY(accepted);
            QCOMPARE(credentials.idToken.value_or(QString()), idToken);
            // Among the accepted rows only the first has expires_in, so the scope check runs for
            // that row alone. It also shows that the scope text of the answer, split at the space,
            // takes the place of the "openid" passed in.
            if (credentials.expiration) {
                QCOMPARE(*credentials.expiration, now.addSecs(3599));
                QCOMPARE(credentials.scopes, QStringList({"openid", "email"}));
            }
        } catch (const OAuthException& error) {
            QVERIFY(!accepted);
            // Malformed answers and error answers must both surface as tokenExchange, so callers
            // have one kind to handle.
            QCOMPARE(error.kind(), OAuthException::Kind::tokenExchange);
        }
    }

    void authorizationAddress() {
        FakeBrowser browser;
        FlowResult result;
        DesktopOAuthManager manager;
        runFlow(manager, result);
        // Checked without waiting, so login() has to reach the launcher before it first suspends.
        // The flow then stays pending for the rest of this test.
        QCOMPARE(int(browser.opened.size()), 1);
        const QUrl opened = browser.opened.first();
        QCOMPARE(opened.host(), QStringLiteral("accounts.example.com"));
        QCOMPARE(opened.path(), QStringLiteral("/o/oauth2/v2/auth"));
        QCOMPARE(browser.parameter(0, "response_type"), QStringLiteral("code"));
        QCOMPARE(browser.parameter(0, "client_id"), Settings::current().googleClientId);
        QCOMPARE(browser.parameter(0, "code_challenge_method"), QStringLiteral("S256"));
        // A SHA-256 digest has 32 bytes, that is 256 bits; at 6 bits per base64url character this
        // takes 43 characters without padding.
        QCOMPARE(browser.parameter(0, "code_challenge").size(), 43);
        QCOMPARE(browser.parameter(0, "scope"), QStringLiteral("openid email"));
        QVERIFY(browser.parameter(0, "state").size() >= 32);
        const QUrl redirect(browser.parameter(0, "redirect_uri"));
        QCOMPARE(redirect.scheme(), QStringLiteral("http"));
        QCOMPARE(redirect.host(), QStringLiteral("localhost"));
        QCOMPARE(redirect.path(), QStringLiteral("/auth"));
        // QUrl::port() gives -1 when the address names no port, so this proves that the listener's
        // own port was written into the redirect address.
        QVERIFY(redirect.port() > 0);
        QVERIFY(manager.isListening());
    }

    void listenerAnswersOnlyTheMatchingRedirect() {
        FakeBrowser browser;
        FlowResult result;
        DesktopOAuthManager manager;
        runFlow(manager, result);
        QCOMPARE(int(browser.opened.size()), 1);
        const QString state = browser.parameter(0, "state");

        // Another path, a wrong state or no state: 400, and the listener keeps waiting.
        for (const QUrl& url : {browser.redirect(0, "/favicon.ico", "state=" + state + "&code=c"),
                                browser.redirect(0, "/auth", "state=forged&code=c"),
                                browser.redirect(0, "/auth", "code=c")}) {
            // The first address has the right state but the wrong path, so both have to match.
            // These requests must come before the one with the right path and state, because that
            // one ends the flow.
            const Answer answer = browserGet(url);
            QCOMPARE(answer.status, 400);
            QVERIFY(!result.done);
            QVERIFY(manager.isListening());
        }
        // The provider's error with the right state: the browser is told to close the tab, the flow
        // fails.
        const Answer answer = browserGet(browser.redirect(
            0, "/auth",
            "state=" + state + "&error=access_denied&error_description=The+member+said+no"));
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.body, QByteArray("Authenticated! You can close this tab.\n"));
        // The browser can have its answer before the coroutine has resumed, so the result is
        // polled instead of read at once.
        QTRY_VERIFY(result.done);
        QCOMPARE(result.failure, std::optional(OAuthException::Kind::authorization));
        // The message joins error and error_description with a colon, and each "+" of the query
        // has become a space.
        QCOMPARE(result.message, QStringLiteral("access_denied: The member said no"));
        QVERIFY(!manager.isListening());
    }

    void redirectWithoutCodeFails() {
        FakeBrowser browser;
        FlowResult result;
        DesktopOAuthManager manager;
        runFlow(manager, result);
        const QString state = browser.parameter(0, "state");
        // The matching state is enough for a 200, so the page in the browser says nothing about
        // the outcome; the missing code shows up only in the flow's result.
        QCOMPARE(browserGet(browser.redirect(0, "/auth", "state=" + state)).status, 200);
        QTRY_VERIFY(result.done);
        QCOMPARE(result.failure, std::optional(OAuthException::Kind::malformedRedirect));
    }

    void secondFlowReplacesTheFirst() {
        FakeBrowser browser;
        FlowResult first;
        FlowResult second;
        DesktopOAuthManager manager;
        runFlow(manager, first);
        // Both flows use the same manager. Starting the second makes the pending login of the
        // first fail with cancelled, while the second keeps waiting.
        runFlow(manager, second);
        QTRY_VERIFY(first.done);
        QCOMPARE(first.failure, std::optional(OAuthException::Kind::cancelled));
        QVERIFY(!second.done);
        QCOMPARE(int(browser.opened.size()), 2);
        QVERIFY(browser.parameter(0, "state") != browser.parameter(1, "state"));
        // The first flow's listener is gone; the second one answers.
        const QUrl oldRedirect =
            browser.redirect(0, "/auth", "state=" + browser.parameter(0, "state") + "&error=x");
        const QUrl newRedirect =
            browser.redirect(1, "/auth", "state=" + browser.parameter(1, "state") + "&error=x");
        // The system may give the second listener the port that the first has just released. The
        // old address would then reach the new listener and get an HTTP answer, so the check for
        // status 0 makes sense only when the ports differ.
        if (oldRedirect.port() != newRedirect.port()) {
            QCOMPARE(browserGet(oldRedirect).status, 0);
        }
        QCOMPARE(browserGet(newRedirect).status, 200);
        QTRY_VERIFY(second.done);
        QCOMPARE(second.failure, std::optional(OAuthException::Kind::authorization));
    }

    void listenerGivesUpAfterItsTimeout() {
        FakeBrowser browser;
        FlowResult result;
        DesktopOAuthManager manager;
        // Set before the flow starts, as login() begins to wait right away. The 50 ms are well
        // below the default limit of QTRY_VERIFY, and running out of time is reported with the
        // same kind as being replaced.
        manager.setTimeoutMs(50);
        runFlow(manager, result);
        QTRY_VERIFY(result.done);
        QCOMPARE(result.failure, std::optional(OAuthException::Kind::cancelled));
        QVERIFY(!manager.isListening());
    }

    void browserThatCannotOpenFailsTheFlow() {
        UrlLauncher::setHandler([](const QUrl&) { return false; });
        FlowResult result;
        DesktopOAuthManager manager;
        runFlow(manager, result);
        // Clearing the handler this early works because the launch takes place before runFlow
        // returns. It also comes before the checks, since a failed check leaves the function and
        // would skip it.
        UrlLauncher::setHandler({});
        QTRY_VERIFY(result.done);
        QCOMPARE(result.failure, std::optional(OAuthException::Kind::launch));
        // Only the start is compared, since the query after the "?" holds values such as the state
        // that differ from run to run.
        QVERIFY(result.message.startsWith(
            QStringLiteral("Could not launch https://accounts.example.com/o/oauth2/v2/auth?")));
        QVERIFY(!manager.isListening());
    }
};

// Supplies main() with an application object, which the network classes and the event loop need.
// The .moc include below it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(AccountRecordsTest)
#include "account_records_test.moc"
