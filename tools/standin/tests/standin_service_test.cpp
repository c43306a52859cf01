// The running stand-in over HTTP: accounts, paths, feeds, faults, the request log, uploads,
// the encrypted chat send and the OAuth provider.
#include <QtTest>

#include <QCryptographicHash>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QUuid>

#include <optional>

#include "chat_cipher.h"
#include "standin_process.h"

using tandrel::test::StandinProcess;
using Json = nlohmann::ordered_json;

namespace {

// Must begin with "1": the "unknown client" row makes a foreign id by replacing "client_id=1" with
// "client_id=9".
const QByteArray kClientId =
    "100000000001-tandreldesktopdevclient000000000.apps.googleusercontent.com";
const QByteArray kClientSecret = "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";
// Sent both when asking for the code and when exchanging it, as OAuth wants the two to be equal.
// authorize() also checks that the answer leads back here.
const QString kRedirect = QStringLiteral("http://localhost:45871/auth");

// Headers for a signed-in call. The JSON content type goes along on GET requests too, where there
// is no body.
StandinProcess::Headers bearer(const QByteArray& token) {
    return {{"Authorization", "Bearer " + token}, {"content-type", "application/json"}};
}

QByteArray jsonBytes(const Json& value) {
    return QByteArray::fromStdString(value.dump());
}

// Makes a PKCE code verifier of 128 characters, the longest the standard allows, drawn from its 66
// permitted characters. Each call gives a new one, which the "wrong verifier" row relies on.
QString verifier() {
    const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");
    QString text;
    for (int i = 0; i < 128; ++i) {
        text.append(alphabet.at(QRandomGenerator::system()->bounded(alphabet.size())));
    }
    return text;
}

// The S256 challenge: the SHA-256 of the verifier's ASCII text in URL-safe base64 without padding.
// The 32 hash bytes always give 43 characters.
QString challengeOf(const QString& verifierText) {
    return QString::fromLatin1(
        QCryptographicHash::hash(verifierText.toLatin1(), QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace

class StandinServiceTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();

    void signInCarriesTokenAndUser();
    void wrongPasswordAndMissingTokenAreRefused();
    void signOutEndsTheToken();
    void membersSeeTheirOwnWorkspacesAndProfile();
    void pathsAreTakenAsTheClientBuildsThem_data();
    void pathsAreTakenAsTheClientBuildsThem();
    void feedPagesCarryPagingHeaders_data();
    void feedPagesCarryPagingHeaders();
    void readMarksLowerUnreadCounts();
    void faultRuleAppliesNTimesThenStops();
    void everyNthRuleFailsOneRequestInN();
    void droppedConnectionGivesNoAnswer();
    void requestLogHidesSecrets();
    void presignedUploadStoresTheBytes();
    void expiredPolicyIsRefused();
    void sinkChecksThePolicyAndKeepsNothing();
    void chatSendDecryptsBothLayers();
    void chatSendRefusesForeignCipherText();
    void tokenEndpointRefusals_data();
    void tokenEndpointRefusals();
    void googleSignInTakesOnlyOwnIdTokens();
    void authorizationChecksTheRequest_data();
    void authorizationChecksTheRequest();

  private:
    // Runs the authorization step and returns the code (empty on failure).
    QString authorize(const QString& challenge, const QString& state = {});
    StandinProcess::Reply exchangeCode(const QString& code, const QString& verifierText,
                                       const QByteArray& secret = kClientSecret);

    // Shared by all cases; stays null when the run is skipped for want of a binary.
    std::unique_ptr<StandinProcess> standin_;
    QByteArray token_;
};

void StandinServiceTest::initTestCase() {
    // A skip or a failure in initTestCase keeps Qt from running the test functions, so none of
    // them meets a null standin_.
    if (StandinProcess::binaryPath().isEmpty())
        QSKIP("TANDREL_STANDIN_BIN is not set");
    standin_ = std::make_unique<StandinProcess>();
    QVERIFY2(standin_->isReady(), qPrintable(standin_->errorString()));
    // The port is not checked, only that the service listens on the loopback address.
    QVERIFY(standin_->origin().startsWith(QStringLiteral("http://127.0.0.1:")));
}

void StandinServiceTest::init() {
    // Cases leave fault rules and changed settings behind without undoing them, so they all depend
    // on this reset.
    QVERIFY(standin_->reset());
    token_ = standin_->signIn();
    QVERIFY(!token_.isEmpty());
    // Comes last so that the sign-in above is not in the log. The cases count entries from log[0]
    // and compare exact log sizes.
    standin_->clearRequestLog();
}

void StandinServiceTest::signInCarriesTokenAndUser() {
    auto reply = standin_->request(
        "POST",
        QStringLiteral("//api/v3/sign_in?email=member%40tandrel.test&password=tandrel-demo"));
    QCOMPARE(reply.status, 200);
    // The session token travels in a response header and not in the JSON body; its length is fixed
    // at 64 characters.
    QCOMPARE(reply.header("token").size(), 64);
    Json body = reply.json();
    QCOMPARE(body["status"], "success");
    const Json& user = body["message"]["user"];
    QCOMPARE(user["email"], "member@tandrel.test");
    QCOMPARE(user["pubnub_object"]["custom"]["initial_name"], "DM");
    // Only the presence of the key is checked, not its value.
    QVERIFY(user.contains("pin_code"));
}

void StandinServiceTest::wrongPasswordAndMissingTokenAreRefused() {
    auto wrong = standin_->request(
        "POST", QStringLiteral("//api/v3/sign_in?email=member%40tandrel.test&password=nope1234"));
    QCOMPARE(wrong.status, 401);
    // A refused sign-in must not hand out a token along with the 401.
    QVERIFY(wrong.header("token").isEmpty());

    auto anonymous = standin_->request("GET", QStringLiteral("//api/v3/members/profile"));
    QCOMPARE(anonymous.status, 401);
    Json body = anonymous.json();
    QCOMPARE(body["statusCode"], 401);
    QCOMPARE(body["status"], "error");
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // message is free to change.
    QVERIFY(body["message"].get<std::string>().rfind("Unauthorized: ", 0) == 0);

    // A token the service never issued must be refused just like a missing one.
    auto unknown = standin_->request("GET", QStringLiteral("//api/v3/members/profile"), {},
                                     bearer("0123456789abcdef"));
    QCOMPARE(unknown.status, 401);
}

void StandinServiceTest::signOutEndsTheToken() {
    QCOMPARE(
        standin_->request("DELETE", QStringLiteral("//api/v1/sign_out"), {}, bearer(token_)).status,
        200);
    // The same token on an endpoint that answers 200 while the session lives, so the 401 comes
    // from the sign-out.
    QCOMPARE(
        standin_->request("GET", QStringLiteral("//api/v3/versions/desktop"), {}, bearer(token_))
            .status,
        401);
}

void StandinServiceTest::membersSeeTheirOwnWorkspacesAndProfile() {
    auto signIn = standin_->request(
        "POST",
        QStringLiteral("//api/v3/sign_in?email=member.one%40tandrel.test&password=tandrel-demo"));
    QCOMPARE(signIn.status, 200);
    const QByteArray second = signIn.header("token");
    // Two sessions stay open at once, and different tokens are what tells the members apart below.
    QVERIFY(!second.isEmpty() && second != token_);
    QCOMPARE(signIn.json()["message"]["user"]["id"], "usr-0011");

    struct Member {
        QByteArray token;
        std::string email;
        std::vector<std::string> workspaces;
    };
    // The ids are in the order the service must list them, since the pages are joined and compared
    // as a whole.
    const std::vector<Member> members = {
        {token_, "member@tandrel.test",
         {"org-0001", "org-0002", "org-0003", "org-0004", "org-0005", "org-0006", "org-0007",
          "org-0008"}},
        {second, "member.one@tandrel.test", {"org-0009", "org-0010"}}};
    for (const Member& member : members) {
        std::vector<std::string> listed;
        // Four pages of three go past the end for both members: eight workspaces come as 3, 3, 2
        // and 0, two come as 2, 0, 0 and 0.
        for (int page = 1; page <= 4; ++page) {
            auto reply = standin_->request(
                "GET", QStringLiteral("//api/v3/members/organizations?page=%1&per_page=3").arg(page),
                {}, bearer(member.token));
            QCOMPARE(reply.status, 200);
            // The total stays the full count on every page, the empty ones included.
            QCOMPARE(reply.header("total"), QByteArray::number(qsizetype(member.workspaces.size())));
            const Json body = reply.json();
            for (const Json& org : body["organizations"]) listed.push_back(org["id"]);
        }
        QCOMPARE(listed, member.workspaces);
        auto profile = standin_->request("GET", QStringLiteral("//api/v3/members/profile"), {},
                                         bearer(member.token));
        QCOMPARE(profile.json()["user"]["email"], member.email);
        // The profile must agree with the paged list on the number of workspaces.
        QCOMPARE(profile.json()["user"]["organizations"].size(), member.workspaces.size());
    }
    // A workspace of the other member is refused; an own one is selected.
    const auto select = [&](const QByteArray& token, const char* id) {
        // Returns only the status, since the checks below differ in nothing else.
        return standin_
            ->request("POST", QStringLiteral("//api/v3//organizations/%1/select").arg(id), {},
                      bearer(token))
            .status;
    };
    // Refusal is tried in both directions, so a service that let one of the members into
    // everything would fail. An id that nobody has gives 404 instead of 403.
    QCOMPARE(select(second, "org-0001"), 403);
    QCOMPARE(select(token_, "org-0009"), 403);
    QCOMPARE(select(second, "org-0009"), 200);
    QCOMPARE(select(token_, "org-0001"), 200);
    QCOMPARE(select(token_, "org-9999"), 404);
}

void StandinServiceTest::pathsAreTakenAsTheClientBuildsThem_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    // The select route needs the doubled slash after "v3"; the next row drops one slash and must
    // miss the route.
    QTest::newRow("select, two slashes")
        << QByteArray("POST") << "//api/v3//organizations/org-0002/select" << 200;
    QTest::newRow("select, one slash")
        << QByteArray("POST") << "//api/v3/organizations/org-0002/select" << 404;
    QTest::newRow("unknown organization")
        << QByteArray("POST") << "//api/v3//organizations/org-9999/select" << 404;
    QTest::newRow("api base with one slash")
        << QByteArray("GET") << "/api/v3/members/profile" << 200;
    // Presigning lives at the root only: the same request under the API base finds nothing, while
    // the row below gets 200.
    QTest::newRow("presign under the api base")
        << QByteArray("GET") << "//api/presign?filename=a.png" << 404;
    QTest::newRow("presign at the root") << QByteArray("GET") << "/presign?filename=a.png" << 200;
    // The path exists but takes GET, so the answer is 405 and not 404.
    QTest::newRow("wrong method") << QByteArray("POST") << "//api/v3/members/profile" << 405;
}

void StandinServiceTest::pathsAreTakenAsTheClientBuildsThem() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    auto reply = standin_->request(method, path, {}, bearer(token_));
    QCOMPARE(reply.status, status);
    // Error answers repeat the status in their JSON body, also for paths and methods that reach no
    // handler.
    if (status >= 400)
        QCOMPARE(reply.json()["statusCode"], status);
    // Qt sends "//api/" as "/api/"; the log shows the path as the client built it.
    QString built = path.section(QLatin1Char('?'), 0, 0);
    // "//api/presign?filename=a.png" is compared as "//api/presign". The row that asks for
    // "/api/v3/members/profile" also expects two slashes in the log, since both spellings reach
    // the service alike. "/presign" stays as it is.
    if (built.startsWith(QStringLiteral("/api/")))
        built.prepend(QLatin1Char('/'));
    QCOMPARE(QString::fromStdString(standin_->requestLog().back()["path"]), built);
}

void StandinServiceTest::feedPagesCarryPagingHeaders_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("itemsKey");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("count");
    // The last page is the total divided by the page size, rounded up: 120 at 50 gives 3. Page 3
    // then holds 120 - 100 = 20 items, and page 4 holds none but is still answered with 200.
    QTest::newRow("mentions 1") << "//api/v2/chats/mentions"
                                << "data" << 1 << 50 << 120 << 3 << 50;
    QTest::newRow("mentions 3") << "//api/v2/chats/mentions"
                                << "data" << 3 << 50 << 120 << 3 << 20;
    QTest::newRow("mentions past end") << "//api/v2/chats/mentions"
                                       << "data" << 4 << 50 << 120 << 3 << 0;
    // The tasks feed names its array "notifications" where the others use "data", hence the key
    // column. 24 items at 10 leave 4 for page 3.
    QTest::newRow("tasks 3") << "//api/v3/tasks/notifications"
                             << "notifications" << 3 << 10 << 24 << 3 << 4;
    QTest::newRow("priorities") << "//api/v2/chats/priorities"
                                << "data" << 2 << 10 << 14 << 2 << 4;
    QTest::newRow("acknowledges") << "//api/v2/chats/acknowledges"
                                  << "data" << 1 << 10 << 12 << 2 << 10;
}

void StandinServiceTest::feedPagesCarryPagingHeaders() {
    QFETCH(QString, path);
    QFETCH(QString, itemsKey);
    QFETCH(int, page);
    QFETCH(int, perPage);
    QFETCH(int, total);
    QFETCH(int, last);
    QFETCH(int, count);
    auto reply = standin_->request(
        "GET", path + QStringLiteral("?page=%1&per_page=%2").arg(page).arg(perPage), {},
        bearer(token_));
    QCOMPARE(reply.status, 200);
    // A missing header would read as 0, which no row expects, so these comparisons also prove that
    // the headers are there.
    QCOMPARE(reply.header("total").toInt(), total);
    QCOMPARE(reply.header("page").toInt(), page);
    QCOMPARE(reply.header("last").toInt(), last);
    QCOMPARE(int(reply.json()[itemsKey.toStdString()].size()), count);
}

void StandinServiceTest::readMarksLowerUnreadCounts() {
    // Works for both feeds because each unread endpoint answers with the same "total_unread"
    // field.
    auto unread = [&](const QString& path) {
        return standin_->request("GET", path + QStringLiteral("?channel=all"), {}, bearer(token_))
            .json()["total_unread"]
            .get<int>();
    };
    int mentionsBefore = unread(QStringLiteral("//api/v2/chats/mentions/unread"));
    Json first = standin_
                     ->request("GET", QStringLiteral("//api/v2/chats/mentions?page=1&per_page=50"),
                               {}, bearer(token_))
                     .json()["data"][0];
    // The item has to be unread to begin with, or marking it would not lower the count.
    QCOMPARE(first["is_read"], false);
    std::string channel = first["channel_id"];
    // The feed gives a channel id, while the read call wants the conversation id, which is the
    // same text without "group-".
    QString conversation = QString::fromStdString(channel).remove(QStringLiteral("group-"));
    QString timetoken = QString::fromStdString(first["request_raw"]["timetoken"]);
    // The body repeats the two ids that the path carries, and the service compares them.
    Json mark = {{"conversationId", conversation.toStdString()},
                 {"timetoken", timetoken.toStdString()}};
    QString path =
        QStringLiteral("//api/v2/chats/%1/mentions/read/%2").arg(conversation, timetoken);
    QCOMPARE(standin_->request("POST", path, jsonBytes(mark), bearer(token_)).status, 200);
    // Exactly one less: the mark must touch this mention and leave the others unread.
    QCOMPARE(unread(QStringLiteral("//api/v2/chats/mentions/unread")), mentionsBefore - 1);

    // Same path, but the body names another conversation, so the request contradicts itself and
    // gets 422.
    Json mismatched = {{"conversationId", "other"}, {"timetoken", timetoken.toStdString()}};
    QCOMPARE(standin_->request("POST", path, jsonBytes(mismatched), bearer(token_)).status, 422);

    int tasksBefore = unread(QStringLiteral("//api/v2/tasks/unread"));
    // Braces around a single string make a JSON array, so the body is {"ids":["ntf-0001"]}.
    Json ids = {{"ids", {"ntf-0001"}}};
    QCOMPARE(standin_
                 ->request("POST", QStringLiteral("//api/v1/notifications/read"), jsonBytes(ids),
                           bearer(token_))
                 .status,
             200);
    QCOMPARE(unread(QStringLiteral("//api/v2/tasks/unread")), tasksBefore - 1);
    // An id that matches no notification is reported as 404 and not passed over in silence.
    Json unknown = {{"ids", {"ntf-9999"}}};
    QCOMPARE(standin_
                 ->request("POST", QStringLiteral("//api/v1/notifications/read"),
                           jsonBytes(unknown), bearer(token_))
                 .status,
             404);
}

void StandinServiceTest::faultRuleAppliesNTimesThenStops() {
    // The pattern is matched against the path as the client builds it, with two slashes, and is
    // anchored so that no longer path matches.
    Json rule = {{"method", "GET"},
                 {"path", "^//api/v3/versions/desktop$"},
                 {"status", 503},
                 {"body", {{"statusCode", 503}, {"message", "maintenance"}}},
                 {"headers", {{"Retry-After", "1"}}},
                 {"times", 2}};
    // addFault gives the new rule's id, which is above zero, or -1 when the service refuses the
    // rule.
    QVERIFY(standin_->addFault(rule) > 0);
    for (int i = 0; i < 2; ++i) {
        auto faulted = standin_->request("GET", QStringLiteral("//api/v3/versions/desktop"), {},
                                         bearer(token_));
        QCOMPARE(faulted.status, 503);
        QCOMPARE(faulted.header("Retry-After"), QByteArray("1"));
        QCOMPARE(faulted.json()["message"], "maintenance");
    }
    auto normal =
        standin_->request("GET", QStringLiteral("//api/v3/versions/desktop"), {}, bearer(token_));
    // The third request finds the rule used up and gets the regular answer.
    QCOMPARE(normal.status, 200);
    // Another method on the same path was never matched.
    Json faults = standin_->request("GET", QStringLiteral("/__standin/faults")).json()["faults"];
    // Two counters run in opposite directions: hits rises from 0 to 2 while times falls from 2 to
    // 0. A spent rule stays in the list.
    QCOMPARE(faults[0]["hits"], 2);
    QCOMPARE(faults[0]["times"], 0);
    Json log = standin_->requestLog();
    // Two faulted requests and one normal one. Adding the rule and reading the fault list do not
    // show up in the log.
    QCOMPARE(int(log.size()), 3);
    QCOMPARE(log[0]["fault"], faults[0]["id"]);
    // An entry that no rule touched lacks the key altogether, rather than holding null.
    QVERIFY(!log[2].contains("fault"));

    QCOMPARE(standin_->addFault({{"path", "x"}}), -1);  // neither status, drop nor delay
}

void StandinServiceTest::everyNthRuleFailsOneRequestInN() {
    // With every at 3 the rule lets two matching requests pass and fails the third. The -1 in
    // times keeps it from running out, so it fires again at the sixth.
    QVERIFY(standin_->addFault({{"path", "^//api/v3/versions/desktop$"},
                                {"status", 503},
                                {"every", 3},
                                {"times", -1}}) > 0);
    QList<int> statuses;
    for (int i = 0; i < 7; ++i) {
        statuses << standin_->request("GET", QStringLiteral("//api/v3/versions/desktop"), {},
                                      bearer(token_))
                        .status;
    }
    // Seven requests show two full rounds and the start of a third, which proves that counting
    // goes on after a hit.
    QCOMPARE(statuses, QList<int>({200, 200, 503, 200, 200, 503, 200}));
    // Malformed: a count below one, and a byte count without a drop.
    QCOMPARE(standin_->addFault({{"path", "x"}, {"status", 503}, {"every", 0}}), -1);
    QCOMPARE(standin_->addFault({{"path", "x"}, {"status", 503}, {"drop_after_bytes", 10}}), -1);
}

void StandinServiceTest::droppedConnectionGivesNoAnswer() {
    // Qt resends a request whose connection closed before any answer, twice.
    QVERIFY(standin_->addFault({{"path", "profile$"}, {"drop", true}, {"times", 3}}) > 0);
    auto dropped =
        standin_->request("GET", QStringLiteral("//api/v3/members/profile"), {}, bearer(token_));
    // Status 0 means that no HTTP answer arrived; the reason is in the error text.
    QCOMPARE(dropped.status, 0);
    QVERIFY(!dropped.error.isEmpty());
    auto next =
        standin_->request("GET", QStringLiteral("//api/v3/members/profile"), {}, bearer(token_));
    QCOMPARE(next.status, 200);
    QCOMPARE(next.json()["user"]["user_type"], "Member");
}

void StandinServiceTest::requestLogHidesSecrets() {
    // Signs in once more, since init has cleared its own sign-in from the log. This becomes
    // log[0], and the two requests below log[1] and log[2].
    standin_->signIn();
    standin_->request("GET", QStringLiteral("//api/v3/projects?start_date"), {}, bearer(token_));
    standin_->request("GET", QStringLiteral("//api/v3/members/channels?start_date="), {},
                      bearer(token_));
    Json log = standin_->requestLog();
    QCOMPARE(int(log.size()), 3);
    // The password is masked but its key stays, and the harmless email next to it is kept
    // readable.
    QCOMPARE(log[0]["query"]["password"], "***");
    QCOMPARE(log[0]["query"]["email"], "member@tandrel.test");
    QCOMPARE(log[0]["authorization"], "absent");
    // Searches the whole log as text, so a secret would be found in any field, not just in those
    // checked by name.
    QVERIFY(log.dump().find("tandrel-demo") == std::string::npos);
    QVERIFY(log.dump().find(token_.toStdString()) == std::string::npos);
    // For the token the log tells only whether one was sent, both in the summary field and among
    // the headers.
    QCOMPARE(log[1]["authorization"], "present");
    QCOMPARE(log[1]["headers"]["Authorization"], "present");
    // A bare key and an empty value must stay distinct: "start_date" is logged as null,
    // "start_date=" as an empty string.
    QCOMPARE(log[1]["query_string"], "start_date");
    QVERIFY(log[1]["query"]["start_date"].is_null());
    QCOMPARE(log[2]["query_string"], "start_date=");
    QCOMPARE(log[2]["query"]["start_date"], "");
}

namespace {

// Posts the presign's form fields and the file as the desktop does.
StandinProcess::Reply postForm(const Json& presign, const QByteArray& bytes) {
    // Local to the call: the waiting below runs the event loop until the upload ends, so the
    // manager outlives the transfer.
    QNetworkAccessManager manager;
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // Sends the fields just as the presign answer lists them. Cases that alter a field first
    // therefore post a form that no longer fits its policy.
    for (const auto& [name, value] : presign["fields"].items()) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(QString::fromStdString(name)));
        part.setBody(QByteArray::fromStdString(value.get<std::string>()));
        multipart->append(part);
    }
    // The file part goes last, since S3-style form uploads ignore fields that follow it.
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"file\"; filename=\"report.pdf\""));
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    file.setBody(bytes);
    multipart->append(file);
    QNetworkReply* reply = manager.post(
        QNetworkRequest(QUrl(QString::fromStdString(presign["url"].get<std::string>()))),
        multipart);
    // Qt reads the parts while sending, so they must live as long as the reply; as its child they
    // are freed with it.
    multipart->setParent(reply);
    // No event loop has run since the post, so the spy is in place before the reply can finish.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // Waits up to 30 seconds. After a timeout the status attribute is unset and reads as 0, which
    // fails the caller's comparison.
    finished.wait(30000);
    StandinProcess::Reply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    delete reply;
    return result;
}

}  // namespace

void StandinServiceTest::presignedUploadStoresTheBytes() {
    // The file name is a full local path, "/home/m/screenshoot-17.png" once decoded.
    auto presign = standin_->request(
        "GET", QStringLiteral("/presign?filename=%2Fhome%2Fm%2Fscreenshoot-17.png"), {},
        bearer(token_));
    QCOMPARE(presign.status, 200);
    Json answer = presign.json();
    std::string key = answer["fields"]["key"];
    // The key starts with the member's id and ends with the bare file name, so the local
    // directories do not get into storage.
    QVERIFY(key.rfind("uploads/usr-0001/", 0) == 0);
    QVERIFY(QString::fromStdString(key).endsWith(QStringLiteral("-screenshoot-17.png")));
    QCOMPARE(answer["fields"]["x-amz-server-side-encryption"], "AES256");
    QCOMPARE(answer["url"], standin_->origin().toStdString() + "/storage/tandrel-uploads");

    QByteArray bytes(300000, '\0');
    // Values run 3, 10, 17 and so on, modulo 256. As 7 is odd, all 256 byte values occur, zero and
    // line breaks among them, so damage by text handling would show.
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + 3);
    QCOMPARE(postForm(answer, bytes).status, 204);
    // Read back without a token: stored objects are served to anyone who has the key.
    auto back = standin_->request(
        "GET", QStringLiteral("/storage/tandrel-uploads/") + QString::fromStdString(key));
    QCOMPARE(back.status, 200);
    QCOMPARE(back.body, bytes);
    Json log = standin_->requestLog();
    // log[0] is the presign request and log[1] the upload. The size counts the file alone, without
    // the form around it.
    QCOMPARE(log[1]["upload"]["size"], 300000);

    // The new key is under the same member's prefix, but the policy was issued for the first one,
    // so the upload is refused with an S3-style XML error.
    answer["fields"]["key"] = "uploads/usr-0001/other.png";
    auto refused = postForm(answer, bytes);
    QCOMPARE(refused.status, 403);
    QVERIFY(refused.body.contains("<Code>AccessDenied</Code>"));
}

void StandinServiceTest::expiredPolicyIsRefused() {
    // A negative lifetime makes the policy expired at the moment it is issued, which spares the
    // test a wait.
    standin_->setSettings({{"presign_expires_in", -5}});
    Json answer =
        standin_->request("GET", QStringLiteral("/presign?filename=a.png"), {}, bearer(token_))
            .json();
    auto refused = postForm(answer, "data");
    QCOMPARE(refused.status, 403);
    QVERIFY(refused.body.contains("Policy expired"));
    // A refused upload must leave nothing behind in storage.
    Json objects = standin_->request("GET", QStringLiteral("/__standin/objects")).json();
    QCOMPARE(int(objects["objects"].size()), 0);
}

void StandinServiceTest::sinkChecksThePolicyAndKeepsNothing() {
    // In this mode uploads are received and measured, but their bytes are not kept.
    standin_->setSettings({{"storage_sink", true}});
    Json answer =
        standin_->request("GET", QStringLiteral("/presign?filename=a.png"), {}, bearer(token_))
            .json();
    const QByteArray bytes(100000, 'x');
    QCOMPARE(postForm(answer, bytes).status, 204);
    // The size still reaches the log, which shows that the body was read in full and then dropped.
    QCOMPARE(standin_->requestLog()[1]["upload"]["size"], 100000);
    Json objects = standin_->request("GET", QStringLiteral("/__standin/objects")).json();
    QCOMPARE(int(objects["objects"].size()), 0);
    // The policy is still checked.
    answer["fields"]["key"] = "uploads/usr-0001/other.png";
    QCOMPARE(postForm(answer, bytes).status, 403);
}

namespace {

Json shareMessage(const std::string& origin) {
    // Serves three purposes that must agree: the "temptoken" field, the stem of the file name and
    // the tail of the attachment code.
    std::string temptoken = "1709542800123";
    // The code is a random UUID, a dash and the temptoken, so it ends in "-1709542800123".
    std::string code =
        QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() + "-" + temptoken;
    Json attachment = {{"file_id", "ab12-clip.mp4"},
                       {"filename", temptoken + ".mp4"},
                       {"attachment_type", "video"},
                       {"display_name", "/home/m/clip.mp4"},
                       {"code", code}};
    Json message;
    message["is_share"] = true;
    message["attachments_attributes"] = Json::array({attachment});
    message["temptoken"] = temptoken;
    message["text"] = "";
    message["type"] = "video";
    message["image"] = nullptr;
    // The link must end in the attachment's own code and have a single slash after the origin.
    message["video"] = origin + "/api/v3/attachments/" + code;
    message["user"] = {{"eTag", "e"},
                       {"email", "member@tandrel.test"},
                       {"id", "usr-0001"},
                       {"name", "Demo Member"},
                       {"updated", nullptr}};
    return message;
}

// Builds the two layers of a chat send: the message is encrypted, wrapped as {"message": cipher
// text}, and the wrapper is encrypted again.
std::string sealed(const tandrel::standin::ChatCipher& cipher, const Json& message) {
    Json outer = {{"message", cipher.encrypt(message.dump())}};
    return cipher.encrypt(outer.dump());
}

}  // namespace

void StandinServiceTest::chatSendDecryptsBothLayers() {
    // The key has to be the one the service uses, or it could not open either layer.
    tandrel::standin::ChatCipher cipher("tandrel-chat-key18");
    Json message = shareMessage(standin_->origin().toStdString());
    Json body = {{"messages", {sealed(cipher, message)}},
                 {"conversation_ids", {"usr-0002", "grp-0001"}}};
    auto reply = standin_->request("POST", QStringLiteral("//api/v2/chats/multiple"),
                                   jsonBytes(body), bearer(token_));
    QCOMPARE(reply.status, 200);
    Json log = standin_->requestLog();
    // The log shows the decrypted message, which must equal the one sent. For ordered JSON that
    // includes the order of the keys.
    QCOMPARE(log[0]["chat_messages"][0], message);

    Json doubleSlash = message;
    // Only the slash after the origin is doubled. The code stays right, so the 422 is due to the
    // form of the link.
    doubleSlash["video"] = standin_->origin().toStdString() + "//api/v3/attachments/" +
                           message["attachments_attributes"][0]["code"].get<std::string>();
    body["messages"] = {sealed(cipher, doubleSlash)};
    QCOMPARE(standin_
                 ->request("POST", QStringLiteral("//api/v2/chats/multiple"), jsonBytes(body),
                           bearer(token_))
                 .status,
             422);

    // Puts the valid message back, so that the unknown conversation is the only thing wrong and
    // 404 can come from nothing else.
    body["messages"] = {sealed(cipher, message)};
    body["conversation_ids"] = {"nobody"};
    QCOMPARE(standin_
                 ->request("POST", QStringLiteral("//api/v2/chats/multiple"), jsonBytes(body),
                           bearer(token_))
                 .status,
             404);
}

void StandinServiceTest::chatSendRefusesForeignCipherText() {
    tandrel::standin::ChatCipher wrong("not-the-shared-key");
    tandrel::standin::ChatCipher right("tandrel-chat-key18");
    Json message = shareMessage(standin_->origin().toStdString());
    for (const std::string& text :
         {sealed(wrong, message), right.encrypt(message.dump()), std::string("bm90IGFlcw==")}) {
        Json body = {{"messages", {text}}, {"conversation_ids", {"usr-0002"}}};
        auto reply = standin_->request("POST", QStringLiteral("//api/v2/chats/multiple"),
                                       jsonBytes(body), bearer(token_));
        QCOMPARE(reply.status, 422);
    }
}

QString StandinServiceTest::authorize(const QString& challenge, const QString& state) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(kClientId));
    query.addQueryItem(QStringLiteral("redirect_uri"), kRedirect);
    query.addQueryItem(QStringLiteral("code_challenge"), challenge);
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    // Already percent-encoded, because QUrlQuery expects encoded input; "%20" goes out unchanged
    // and is read as a space.
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("openid%20email"));
    // Left out altogether when empty, so the flow is also exercised without a state.
    if (!state.isEmpty())
        query.addQueryItem(QStringLiteral("state"), state);
    auto reply = standin_->request(
        "GET", QStringLiteral("/o/oauth2/v2/auth?") + query.toString(QUrl::FullyEncoded));
    // The redirect has to arrive here unfollowed, as the code is read from its Location header.
    if (reply.status != 302)
        return {};
    QUrl location(QString::fromUtf8(reply.header("Location")));
    if (!location.toString().startsWith(kRedirect))
        return {};
    // A redirect that carries an error instead has no such item, and the result is an empty
    // string.
    return QUrlQuery(location).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
}

StandinProcess::Reply StandinServiceTest::exchangeCode(const QString& code,
                                                       const QString& verifierText,
                                                       const QByteArray& secret) {
    QUrlQuery form;
    auto add = [&](const char* name, const QString& value) {
        // QUrlQuery would leave a "+" as it is, and a form reader takes that for a space, so each
        // value is encoded before it is added.
        form.addQueryItem(QString::fromLatin1(name),
                          QString::fromLatin1(QUrl::toPercentEncoding(value)));
    };
    add("grant_type", QStringLiteral("authorization_code"));
    add("code", code);
    add("redirect_uri", kRedirect);
    add("code_verifier", verifierText);
    // The client proves itself through HTTP Basic, the base64 of "id:secret", and not through form
    // fields.
    QByteArray basic = "Basic " + (kClientId + ":" + secret).toBase64();
    return standin_->request("POST", QStringLiteral("/token"),
                             form.toString(QUrl::FullyEncoded).toLatin1(),
                             {{"Authorization", basic},
                              {"Accept", "application/json"},
                              {"Content-Type", "application/x-www-form-urlencoded"}});
}

void StandinServiceTest::tokenEndpointRefusals_data() {
    QTest::addColumn<QString>("mistake");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    // Each row makes one mistake, named in the first column; the "none" row is the control that
    // shows the same steps succeed without it.
    QTest::newRow("wrong verifier") << "verifier" << 400 << "invalid_grant";
    QTest::newRow("reused code") << "reuse" << 400 << "invalid_grant";
    QTest::newRow("wrong client secret") << "secret" << 401 << "invalid_client";
    QTest::newRow("none") << "" << 200 << "";
}

void StandinServiceTest::tokenEndpointRefusals() {
    QFETCH(QString, mistake);
    QFETCH(int, status);
    QFETCH(QString, error);
    QString verifierText = verifier();
    QString code = authorize(challengeOf(verifierText), QStringLiteral("st-1"));
    QVERIFY(!code.isEmpty());
    // Spends the code with a successful exchange, so that the one below presents it for the second
    // time.
    if (mistake == QLatin1String("reuse"))
        QCOMPARE(exchangeCode(code, verifierText).status, 200);
    // A second random verifier is well formed but does not hash to the challenge the code was
    // issued for.
    QString presented = mistake == QLatin1String("verifier") ? verifier() : verifierText;
    QByteArray secret =
        mistake == QLatin1String("secret") ? QByteArray("GOCSPX-wrong") : kClientSecret;
    auto reply = exchangeCode(code, presented, secret);
    QCOMPARE(reply.status, status);
    Json body = reply.json();
    if (status == 200) {
        QCOMPARE(body["token_type"], "Bearer");
        QVERIFY(body["access_token"].is_string());
        QVERIFY(body["expires_in"].is_number_integer());
        // The scope went out as "openid%20email" and comes back decoded.
        QCOMPARE(body["scope"], "openid email");
        QVERIFY(body["id_token"].is_string());
    } else {
        QCOMPARE(QString::fromStdString(body["error"]), error);
    }
    // HTTP requires a 401 to name the authentication scheme in this header.
    if (status == 401)
        QVERIFY(!reply.header("WWW-Authenticate").isEmpty());
}

void StandinServiceTest::googleSignInTakesOnlyOwnIdTokens() {
    QString verifierText = verifier();
    auto tokens = exchangeCode(authorize(challengeOf(verifierText)), verifierText);
    QCOMPARE(tokens.status, 200);
    QString idToken = QString::fromStdString(tokens.json()["id_token"]);
    // Passes the ID token in the query, encoded so that none of its characters can be read as
    // query syntax.
    auto signIn = [&](const QString& token) {
        return standin_->request("POST", QStringLiteral("//api/v3/sign_in/google?token=") +
                                             QString::fromLatin1(QUrl::toPercentEncoding(token)));
    };
    auto accepted = signIn(idToken);
    QCOMPARE(accepted.status, 200);
    QVERIFY(!accepted.header("token").isEmpty());
    // The email in the token leads to the existing account rather than a new one.
    QCOMPARE(accepted.json()["message"]["user"]["id"], "usr-0001");

    // An ID token is three base64url parts joined by dots: header, claims and signature.
    QStringList parts = idToken.split(QLatin1Char('.'));
    QByteArray claims = QByteArray::fromBase64(parts[1].toLatin1(), QByteArray::Base64UrlEncoding);
    // Swaps in another member's id of the same length and keeps the old signature, which no longer
    // covers the changed claims.
    claims.replace("usr-0001", "usr-0002");
    parts[1] = QString::fromLatin1(
        claims.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    QCOMPARE(signIn(parts.join(QLatin1Char('.'))).status, 401);
    // Nothing follows the last dot, so this token has no signature at all and must be refused too.
    QCOMPARE(signIn(QStringLiteral("eyJhbGciOiJub25lIn0.e30.")).status, 401);
}

void StandinServiceTest::authorizationChecksTheRequest_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");  // in the redirect, when there is one
    QTest::addColumn<bool>("declined");  // the member refuses on the page
    // The valid request from which each row changes one piece of text. Its redirect uses another
    // loopback host form and port than kRedirect, so the approved row shows that these are not
    // fixed.
    const QString good = QStringLiteral(
                             "response_type=code&redirect_uri=http%3A%2F%2F127.0.0.1%3A4000%2Fauth"
                             "&code_challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"
                             "&code_challenge_method=S256&scope=openid%20email&client_id=") +
                         QString::fromLatin1(kClientId);
    QTest::newRow("approved") << good << 302 << "" << false;
    // With a wrong client or redirect address the error is answered directly, with 401 or 400, and
    // not sent to that address. The later mistakes go back through the redirect with an error
    // code.
    QTest::newRow("unknown client")
        << QString(good).replace(QStringLiteral("client_id=1"), QStringLiteral("client_id=9"))
        << 401 << "" << false;
    QTest::newRow("remote redirect")
        << QString(good).replace(QStringLiteral("127.0.0.1"), QStringLiteral("example.com")) << 400
        << "" << false;
    QTest::newRow("plain method") << QString(good).replace(QStringLiteral("=S256"),
                                                           QStringLiteral("=plain"))
                                  << 302 << "invalid_request" << false;
    QTest::newRow("token response")
        << QString(good).replace(QStringLiteral("type=code"), QStringLiteral("type=token")) << 302
        << "unsupported_response_type" << false;
    QTest::newRow("no email scope")
        << QString(good).replace(QStringLiteral("%20email"), QString()) << 302 << "invalid_scope" << false;
    // The request itself is valid here; the refusal comes from a setting that the test switches
    // on.
    QTest::newRow("member declines") << good << 302 << "access_denied" << true;
}

void StandinServiceTest::authorizationChecksTheRequest() {
    QFETCH(QString, query);
    QFETCH(int, status);
    QFETCH(QString, error);
    QFETCH(bool, declined);
    if (declined)
        standin_->setSettings({{"oauth_access_denied", true}});
    auto reply = standin_->request(
        "GET", QStringLiteral("/o/oauth2/v2/auth?") + query + QStringLiteral("&state=s%209"));
    QCOMPARE(reply.status, status);
    // Direct refusals have no Location header to look into.
    if (status != 302)
        return;
    QUrlQuery redirect(QUrl(QString::fromUtf8(reply.header("Location"))));
    QCOMPARE(redirect.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded),
             QStringLiteral("s 9"));
    // For the approved row both sides are empty, as a missing item reads as an empty string.
    QCOMPARE(redirect.queryItemValue(QStringLiteral("error")), error);
    // A redirect carries either a code or an error: a declined request must not leak a code.
    QCOMPARE(redirect.hasQueryItem(QStringLiteral("code")), error.isEmpty());
}

// Gives the tests an event loop, which the network classes need, without requiring a display. The
// moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(StandinServiceTest)
#include "standin_service_test.moc"
