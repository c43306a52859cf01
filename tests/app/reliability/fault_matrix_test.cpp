// Every endpoint the program calls, under every fault the stand-in can inject, driven through
// the real controllers: the member sees the failure (or, for an answer of the wrong shape, the
// screen keeps what it had), nothing reports success, nothing in the box is lost, and an answer
// that speaks of authentication signs the member out.
#include <QSignalSpy>
#include <QtTest>

#include "app/bindings/initial_binding.h"
#include "app/data/data_layer.h"
#include "app/data/model/upload_list_text.h"
#include "app/modules/auth/signin/bindings/signin_binding.h"
#include "app/modules/auth/signin/controllers/signin_controller.h"
#include "app/modules/main/bindings/main_binding.h"
#include "app/modules/main/controllers/file_controller.h"
#include "app/modules/main/controllers/main_controller.h"
#include "app/modules/notif/controllers/notif_acknowledge_controller.h"
#include "app/modules/notif/controllers/notif_controller.h"
#include "app/modules/notif/controllers/notif_mention_controller.h"
#include "app/modules/notif/controllers/notif_priority_controller.h"
#include "app/modules/notif/controllers/notif_project_controller.h"
#include "app/modules/profile/bindings/profile_binding.h"
#include "app/modules/profile/controllers/profile_controller.h"
#include "app/modules/workspace/bindings/workspace_binding.h"
#include "app/modules/workspace/controllers/select_workspace_controller.h"
#include "app/network/dio_provider.h"
#include "flavors/build_config.h"
#include "flavors/settings.h"
#include "platform/connectivity.h"
#include "platform/container.h"
#include "platform/credential_store.h"
#include "platform/notices.h"
#include "platform/router.h"
#include "platform/storage_box.h"
#include "standin_process.h"

using namespace tandrel;
using tandrel::test::StandinProcess;

namespace {

// Short, so the late-answer fault costs little time: that fault delays its answer by 3 * 400 =
// 1200 ms, well past the limit set on the service client in initTestCase().
constexpr int kReceiveTimeoutMs = 400;
// Upper bound for the polling waits. QTRY_VERIFY_WITH_TIMEOUT returns as soon as its condition
// holds, so a passing case rarely spends all of it.
constexpr int kSettleMs = 5000;
const QString kDefaultMessage = QStringLiteral("Something went wrong. Please try again later.}");

// What the member must see after the fault.
enum class Outcome {
    errorNotice,  // the "Error" notice with the expected text; nothing else changes
    signedOut,    // the "Error" notice, then an empty box holding only the signed-out state
    quiet,        // an answer of the wrong shape: no success, the screen keeps what it had
    uploadFailed,  // the upload fails with "Upload failed"; the record stays to retry
    retrying       // a passing storage failure: the record waits for its next try, no notice
};

// Storage answers are judged by the upload queue alone: passing failures are tried again,
// the others fail the record.
Outcome storageOutcome(const Json& rule) {
    // A rule without a status, such as the dropped connection, reads as 0 here and is classed by
    // its "drop" flag instead.
    const int status = rule.value("status", 0);
    // Traced through the table: 503 and 500 are passing, and so is a drop; 401, 404, 422 and a
    // plain 200 are not, so those fail the record.
    const bool passing = rule.value("drop", false) || status == 408 || status == 429 || status >= 500;
    return passing ? Outcome::retrying : Outcome::uploadFailed;
}

// One way for a request to go wrong, with what the member should see when the service API answers
// so. For object storage the outcome given here is replaced by storageOutcome().
struct Fault {
    const char* name;
    // Null for the wrong-type fault, whose answer depends on the endpoint and is built in the test
    // body.
    Json rule;  // without method and path
    Outcome outcome;
    QString message;  // the expected notice text (errorNotice, signedOut)
    // Leaves the fault out for service endpoints, where a 200 is an ordinary success and not a
    // failure.
    bool storageOnly = false;
    bool serviceOnly = false;  // the service client's receive timeout; storage posts have none
};

// One request the program makes: how to recognise it on the wire, how to provoke it through a
// controller, and how to tell that its effect took place.
struct Endpoint {
    const char* name;
    const char* method;
    const char* path;  // a regular expression over the request path
    // Looks its controller up when called, not when the table is built, because signIn() empties
    // the container before each case.
    std::function<void()> act;
    // Left empty where the table has no effect to look for, as with the read marks; the test then
    // skips the success check.
    std::function<bool()> succeeded;
    // Null means no wrong-type case is generated. The storage row must keep it null:
    // storageOutcome() reads the fault's rule, and for the wrong-type fault that rule holds no
    // values.
    Json wrongShape;  // a 200 answer with a field of the wrong type
    bool storage = false;  // object storage rather than the service API
};

// Mirrors the status inside the body as well as on the response, with the message that the notice
// is expected to repeat.
Json errorBody(int status, const char* message) {
    return {{"statusCode", status}, {"status", "error"}, {"message", message}};
}

// Sent along with wrong-shape answers so that paging information is present and the body is what
// is at fault.
const Json kPagingHeaders = {{"total", "3"}, {"page", "1"}, {"last", "1"}};

// Builds the table afresh on each call. Test rows refer to faults by position, so the order must
// be the same from call to call. The two 401 entries differ in their text alone: the one that
// speaks of an expired token signs the member out, the other just shows its message.
std::vector<Fault> faults() {
    return {
        {"401 auth", {{"status", 401}, {"body", errorBody(401, "Unauthorized: token expired")}},
         Outcome::signedOut, QStringLiteral("Unauthorized: token expired")},
        {"401 other", {{"status", 401}, {"body", errorBody(401, "Session closed by the owner")}},
         Outcome::errorNotice, QStringLiteral("Session closed by the owner")},
        {"404", {{"status", 404}, {"body", errorBody(404, "No such thing")}}, Outcome::errorNotice,
         QStringLiteral("No such thing")},
        {"422", {{"status", 422}, {"body", errorBody(422, "The name is taken")}},
         Outcome::errorNotice, QStringLiteral("The name is taken")},
        {"503", {{"status", 503}, {"body", "<html>busy</html>"}}, Outcome::errorNotice,
         QStringLiteral("Service Temporarily Unavailable")},
        {"not json", {{"status", 500}, {"body", "<html>\xc3\xbf\xc3\xbe oops"}}, Outcome::errorNotice,
         kDefaultMessage},
        {"wrong type", {}, Outcome::quiet, {}},
        {"dropped", {{"drop", true}}, Outcome::errorNotice,
         QStringLiteral("There is no internet connection")},
        {"past receive timeout", {{"delay_ms", 3 * kReceiveTimeoutMs}}, Outcome::errorNotice,
         QStringLiteral("Receive timeout in connection with API server"), false, true},
        {"200 instead of 204", {{"status", 200}, {"body", ""}}, Outcome::uploadFailed, {}, true},
    };
}

}  // namespace

// Crosses the endpoint table with the fault table, one data row per pair. Each case starts from a
// fresh signed-in state, installs one fault, provokes the request, waits for the outcome and
// compares the box and the token with what was there before.
class FaultMatrixTest : public QObject {
    Q_OBJECT

  private:
    // One process serves the whole run; init() clears its faults and request log between cases.
    std::unique_ptr<StandinProcess> standin_;
    // The token of the current case, kept to check afterwards that a fault which does not sign out
    // leaves the stored one unchanged.
    QByteArray token_;
    QTemporaryDir documents_;
    QString uploadFile_;
    // Filled once in initTestCase(), before the data function runs, and not changed later, since
    // rows hold indexes into it.
    std::vector<Endpoint> endpoints_;

    // The starting state is chosen so that each success is visible: the page is not the one a
    // sign-in leads to, the workspace is org-0001 while the test selects org-0002, and there is no
    // "profile" key.
    static Json signedInBox() {
        return {{"initialPage", "INITIALPAGE.AUTHORIZED"},
                {"user", {{"id", "usr-0001"}, {"email", StandinProcess::kDemoEmail}}},
                {"workspace", {{"id", "org-0001"}, {"name", "Tandrel"}}}};
    }

    // Rebuilds the whole signed-in state: token, box files, upload record, controllers and route.
    // The order matters, since controllers come to life from what the box and the credential store
    // already hold.
    void signIn() {
        // A fresh token for every case: a delayed sign-out still reaches the stand-in and ends
        // the token it carried.
        token_ = standin_->signIn();
        QVERIFY(!token_.isEmpty());
        // Open boxes are closed before their files are removed, so that open() below starts from
        // neither remembered contents nor the previous case's main or backup file.
        StorageBox::closeAllForTesting();
        QFile::remove(QDir(documents_.path()).filePath("Tandrel.prod.gs"));
        QFile::remove(QDir(documents_.path()).filePath("Tandrel.prod.bak"));
        StorageBox& box = StorageBox::open();
        const Json state = signedInBox();
        for (const auto& [key, value] : state.items()) {
            box.write(toQt(key), value);
        }
        // A single unsent record pointing at a real file. The presign and storage cases upload it,
        // and in the others it is part of what must not get lost.
        FileUpload record = FileUpload::create(uploadFile_, "matrix.txt", "1", "UPLOAD");
        box.write("UPLOAD", Json(UploadListText::write({record})));
        box.flush();
        QVERIFY(QCoro::waitFor(CredentialStore::instance().writeToken(QString::fromUtf8(token_))));
        // The old routes and controllers go before the bindings register again; otherwise state
        // from the previous case could answer in this one.
        Router::instance().reset();
        Container::instance().reset();
        InitialBinding::dependencies();
        SigninBinding::dependencies();
        WorkspaceBinding::dependencies();
        ProfileBinding::dependencies();
        MainBinding::dependencies();
        Router::instance().setRoutes(
            {{"/signin", {}, {}}, {"/select-workspace", {}, {}}, {"/main", {}, {}}});
        Router::instance().offAllNamed("/main");
    }

    // Gives an empty string when the key is absent or does not hold text, so callers can compare
    // without checking first.
    static QString initialPage() {
        const auto value = StorageBox::open().read("initialPage");
        return value && value->is_string() ? toQt(value->get<std::string>()) : QString();
    }

    // Needs the "UPLOAD" key with at least one record, as signIn() leaves it. It must not be
    // called after a sign-out has emptied the box, which is why the signed-out branch of the test
    // returns before reaching it.
    static FileUpload uploadRecord() {
        const auto stored = StorageBox::open().read("UPLOAD");
        const auto list = UploadListText::read(stored->get<std::string>());
        return list.at(0);
    }

    // Patterns are anchored at the start, and those without an identifier at the end too, so that
    // "mentions" does not also catch "mentions/unread". A pattern that matches nothing is noticed,
    // because the test insists that its fault was hit.
    void buildEndpoints() {
        endpoints_ = {
            {"sign in", "POST", "^//api/v3/sign_in$",
             [] {
                 auto signin = findController<SigninController>();
                 signin->setEmail(StandinProcess::kDemoEmail);
                 signin->setPassword(StandinProcess::kDemoPassword);
                 signin->login();
             },
             [] { return initialPage() == "INITIALPAGE.SELECT_WORKSPACE"; },
             {{"status", 7}, {"message", "x"}}},
            {"workspaces", "GET", "^//api/v3/members/organizations$",
             [] { findController<SelectWorkspaceController>()->getWorkspaceList(1); },
             [] { return !findController<SelectWorkspaceController>()->workspaceList().empty(); },
             {{"organizations", {{"id", 5}}}}},
            {"select workspace", "POST", "^//api/v3//organizations/[^/]+/select$",
             [] {
                 Organizations organization;
                 // Differs from the org-0001 in the starting box, so a changed workspace can be
                 // told from an untouched one.
                 organization.id = QStringLiteral("org-0002");
                 findController<SelectWorkspaceController>()->select(organization);
             },
             [] {
                 const auto workspace = StorageBox::open().read("workspace");
                 return workspace && workspace->is_object() &&
                        workspace->value("id", "") == "org-0002";
             },
             {{"organization", {{"id", true}}}}},
            {"profile", "GET", "^//api/v3/members/profile$",
             [] { findController<ProfileController>()->getProfile(); },
             [] { return StorageBox::open().hasData("profile"); },
             {{"user", {{"email", 12}}}}},
            {"update check", "GET", "^//api/v3/versions/desktop$",
             [] { findController<MainController>()->checkUpdate(); },
             [] { return findController<MainController>()->updateAvailable(); },
             {{"version", 99}}},
            {"sign out", "DELETE", "^//api/v1/sign_out$",
             [] { findController<MainController>()->logout(); },
             [] { return !StorageBox::open().hasData("user"); }, Json::array()},
            {"presign", "GET", "^/presign$", [] { findController<FileController>()->upload(); },
             [] { return uploadRecord().uploadStatus == FileUpload::kUploaded; },
             {{"fields", "x"}, {"url", 3}}},
            {"storage", "POST", "^/storage/tandrel-uploads$",
             [] { findController<FileController>()->upload(); },
             [] { return uploadRecord().uploadStatus == FileUpload::kUploaded; }, Json(), true},
            {"mentions", "GET", "^//api/v2/chats/mentions$",
             [] { findController<NotifMentionController>()->onRefreshPage(); },
             [] { return !findController<NotifMentionController>()->items().empty(); },
             {{"data", Json::object()}}},
            {"task activity", "GET", "^//api/v3/tasks/notifications$",
             [] { findController<NotifProjectController>()->onRefreshPage(); },
             [] { return !findController<NotifProjectController>()->items().empty(); },
             {{"notifications", {{{"id", 1}}}}}},
            {"priorities", "GET", "^//api/v2/chats/priorities$",
             [] { findController<NotifPriorityController>()->onRefreshPage(); },
             [] { return !findController<NotifPriorityController>()->items().empty(); },
             {{"data", {{{"is_read", "no"}}}}}},
            {"acknowledgements", "GET", "^//api/v2/chats/acknowledges$",
             [] { findController<NotifAcknowledgeController>()->onRefreshPage(); },
             [] { return !findController<NotifAcknowledgeController>()->items().empty(); },
             {{"data", {{{"request_raw", "text"}}}}}},
            {"mention count", "GET", "^//api/v2/chats/mentions/unread$",
             [] { findController<NotifController>()->getCountNotifMention(); },
             [] { return findController<NotifController>()->countMention() > 0; },
             {{"unread", "many"}}},
            {"task count", "GET", "^//api/v2/tasks/unread$",
             [] { findController<NotifController>()->getCountNotifProject(); },
             [] { return findController<NotifController>()->countProject() > 0; },
             {{"unread", 1.5}}},
            {"priority count", "GET", "^//api/v2/chats/priorities/unread$",
             [] { findController<NotifController>()->getCountNotifPriority(); },
             [] { return findController<NotifController>()->countPriority() > 0; },
             {{"total_unread", "x"}}},
            {"acknowledgement count", "GET", "^//api/v2/chats/acknowledges/unread$",
             [] { findController<NotifController>()->getCountNotifAcknow(); },
             [] { return findController<NotifController>()->countAcknowledge() > 0; },
             {{"unread", Json::array()}}},
            {"read mention", "POST", "^//api/v2/chats/[^/]+/mentions/read/",
             [] { findController<NotifController>()->readMention("grp-0001", "1"); }, {}, Json()},
            {"read priority", "POST", "^//api/v2/chats/[^/]+/priorities/read/",
             [] { findController<NotifController>()->readPriority("grp-0001", "1"); }, {}, Json()},
            {"read acknowledgement", "POST", "^//api/v2/chats/[^/]+/acknowledges/read/",
             [] { findController<NotifController>()->readAcknow("grp-0001", "1"); }, {}, Json()},
            {"read task activity", "POST", "^//api/v1/notifications/read$",
             [] { findController<NotifController>()->readProject("ntf-0001"); }, {},
             {{"ids", "x"}}},
        };
    }

  private slots:
    // Settings are read from the environment and the build configuration from the settings, so the
    // variables are set first, then reload() runs, then instantiate().
    void initTestCase() {
        standin_ = std::make_unique<StandinProcess>();
        QVERIFY2(standin_->isReady(), qPrintable(standin_->errorString()));
        // A version far above the program's own makes an update available, so a false
        // updateAvailable() says something about the fault.
        standin_->setSettings({{"desktop_version", "99.0.0"}});
        qputenv("TANDREL_DOCUMENTS_DIR", documents_.path().toUtf8());
        qputenv("TANDREL_API_ORIGIN", standin_->origin().toUtf8());
        Settings::reload();
        BuildConfig::instantiate(EnvConfig::fromSettings());
        StorageBox::setFolder(documents_.path());
        // Fixes the reported connection, so that the results do not depend on the network of the
        // machine running the tests.
        Connectivity::instance().setOverride(ConnectivityResult::ethernet);
        DioProvider::httpDio().setReceiveTimeout(kReceiveTimeoutMs);
        uploadFile_ = documents_.filePath("matrix.txt");
        QFile file(uploadFile_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'm'));
        file.close();
        buildEndpoints();
    }

    void cleanupTestCase() {
        Router::instance().reset();
        Container::instance().reset();
        StorageBox::closeAllForTesting();
        Connectivity::instance().setOverride(std::nullopt);
    }

    // Runs before each data row. Rules are installed without a limit on their use, so one left
    // over would go on answering requests in the next case.
    void init() {
        standin_->clearFaults();
        standin_->clearRequestLog();
    }

    // Rows carry two indexes because the entries hold functions and JSON. The filters give "sign
    // in" 9 of the 10 faults, "read mention" 8 because it has no wrong shape, and "storage" 8
    // because it has neither a wrong shape nor a receive timeout.
    void faultShowsAndLosesNothing_data() {
        QTest::addColumn<int>("endpoint");
        QTest::addColumn<int>("fault");
        const auto all = faults();
        for (int e = 0; e < int(endpoints_.size()); ++e) {
            for (int f = 0; f < int(all.size()); ++f) {
                const Endpoint& endpoint = endpoints_[e];
                const Fault& fault = all[f];
                if (fault.storageOnly && !endpoint.storage) continue;
                if (fault.serviceOnly && endpoint.storage) continue;
                if (fault.outcome == Outcome::quiet && endpoint.wrongShape.is_null()) continue;
                QTest::addRow("%s / %s", endpoint.name, fault.name) << e << f;
            }
        }
    }

    void faultShowsAndLosesNothing() {
        QFETCH(int, endpoint);
        QFETCH(int, fault);
        const Endpoint& row = endpoints_[endpoint];
        // Taken by value, since the vector returned by faults() is gone at the end of this
        // statement.
        const Fault spec = faults()[fault];
        signIn();
        // Taken after signIn() and before the request, so any later difference comes from the case
        // itself. The fault is installed later still and cannot disturb the preparation.
        const Json boxBefore = StorageBox::open().contents();

        Json rule = spec.rule;
        if (spec.outcome == Outcome::quiet) {
            rule = {{"status", 200}, {"body", row.wrongShape}, {"headers", kPagingHeaders}};
            // Even with a token in the headers, a malformed body must not count as a sign-in.
            if (QByteArray(row.name) == "sign in") rule["headers"]["token"] = "spoiled";
        }
        rule["method"] = row.method;
        rule["path"] = row.path;
        // Every matching request: a controller may ask more than once.
        rule["times"] = -1;
        QVERIFY(standin_->addFault(rule) >= 0);

        // Connected before the action, so a notice raised during the call itself is recorded too.
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        row.act();
        auto faultUsed = [&] {
            const Json listed = standin_->request("GET", "/__standin/faults").json();
            for (const auto& entry : listed["faults"]) {
                if (entry.value("hits", 0) > 0) return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(faultUsed(), kSettleMs);
        // The same fault means different things by endpoint: a 503 is an error notice from the
        // service API but a retry from storage, and "401 auth" signs out in the one case and fails
        // the upload in the other.
        const Outcome outcome = row.storage ? storageOutcome(spec.rule) : spec.outcome;
        if (outcome == Outcome::quiet) {
            // There is no event to wait for when nothing should happen, so the case allows a fixed
            // time for a wrong reaction to appear.
            QTest::qWait(500);
        } else if (outcome == Outcome::retrying) {
            QTRY_VERIFY_WITH_TIMEOUT(findController<FileController>()->state(0).phase ==
                                         UploadRecordState::Phase::retrying,
                                     kSettleMs);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!notices.isEmpty(), kSettleMs);
            // The first notice may come before the work behind it has ended; the pause lets a
            // sign-out finish and lets a surplus second notice show up.
            QTest::qWait(100);
        }

        QStringList shown;
        for (const auto& args : notices) shown << args.at(0).toString() + ": " + args.at(1).toString();
        // A sign-out disposes the screens' controllers: there is nothing left to report success.
        if (row.succeeded && !(spec.outcome == Outcome::signedOut && !row.storage)) {
            QVERIFY2(!row.succeeded(), "the fault was reported as success");
        }
        switch (outcome) {
            case Outcome::signedOut:
                QVERIFY2(shown.contains("Error: " + spec.message), qPrintable(shown.join(" | ")));
                // Compares the whole contents, so one leftover key of the former member fails the
                // case.
                QCOMPARE(StorageBox::open().contents(),
                         Json({{"initialPage", "INITIALPAGE.NO_AUTH"}}));
                QCOMPARE(Router::instance().currentRoute(), QStringLiteral("/signin"));
                // Empties the cached copy so that the next read has to ask the store itself
                // whether the token is gone.
                CredentialStore::instance().clearCache();
                QVERIFY(!QCoro::waitFor(CredentialStore::instance().readToken()));
                return;
            case Outcome::errorNotice:
                QVERIFY2(shown.contains("Error: " + spec.message), qPrintable(shown.join(" | ")));
                break;
            case Outcome::uploadFailed:
                // Exactly one notice: a second one, such as an extra "Error", would tell the
                // member twice about the same failure.
                QVERIFY2(shown.size() == 1 && shown.first().startsWith("Upload failed: "),
                         qPrintable(shown.join(" | ")));
                break;
            case Outcome::quiet:
                // Other notices are tolerated here; the search runs over the joined text and looks
                // for the "Error: " title.
                QVERIFY2(!shown.join("|").contains("Error: "), qPrintable(shown.join(" | ")));
                break;
            case Outcome::retrying:
                QVERIFY2(shown.isEmpty(), qPrintable(shown.join(" | ")));
                break;
        }
        // Nothing the member had is gone; a failed upload stays in the list to try again.
        const Json boxAfter = StorageBox::open().contents();
        for (const auto& [key, value] : boxBefore.items()) {
            QVERIFY2(boxAfter.contains(key), key.c_str());
            // The upload record changes legitimately, for instance to a failed status, so it is
            // compared by file and status below. Keys that were added are not objected to.
            if (key != "UPLOAD") QCOMPARE(boxAfter[key], value);
        }
        QCOMPARE(uploadRecord().files, uploadFile_);
        QVERIFY(uploadRecord().uploadStatus != FileUpload::kUploaded);
        // Signing in is the one action here that may replace the token, so it is left out. For the
        // rest, the store must still hold the token the case began with.
        if (QByteArray(row.name) != "sign in") {
            CredentialStore::instance().clearCache();
            QCOMPARE(QCoro::waitFor(CredentialStore::instance().readToken()).value_or(""),
                     QString::fromUtf8(token_));
        }
    }
};

QTEST_MAIN(FaultMatrixTest)
#include "fault_matrix_test.moc"
