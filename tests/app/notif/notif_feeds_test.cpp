// The notification feeds against the stand-in service: paging by the "total" header, the
// required paging headers, the offline cache, read marks and refreshes.
#include <QtTest>
#include <set>

#include "app/data/data_layer.h"
#include "app/modules/notif/controllers/notif_controller.h"
#include "app/modules/profile/controllers/profile_controller.h"
#include "app_session.h"
#include "standin_process.h"

using namespace tandrel;
using tandrel::test::AppSession;
using tandrel::test::StandinProcess;

namespace {

constexpr int kTimeoutMs = 20000;

Json chatItems(int count) {
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        items.push_back({{"id", "n" + std::to_string(i)},
                         {"channel_id", "group-g" + std::to_string(i)},
                         {"name", "Team"},
                         {"is_read", false},
                         {"request_raw",
                          {{"channel", "group-g1"},
                           {"message", {{"text", "hi"}, {"type", "text"}, {"priority", true}}},
                           {"timetoken", "17000000000000000"}}}});
    }
    return items;
}

}  // namespace

class NotifFeedsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<StandinProcess> standin_;
    QByteArray token_;

    Json requests(const std::string& method, const QString& path) {
        Json found = Json::array();
        for (const auto& entry : standin_->requestLog()) {
            if (entry.value("method", "") == method && toQt(entry.value("path", "")) == path) {
                found.push_back(entry);
            }
        }
        return found;
    }

  private slots:
    void initTestCase() {
        standin_ = std::make_unique<StandinProcess>();
        QVERIFY2(standin_->isReady(), qPrintable(standin_->errorString()));
        token_ = standin_->signIn();
        QVERIFY(!token_.isEmpty());
    }

    void init() {
        standin_->clearFaults();
        standin_->clearRequestLog();
    }

    void mentionsPageToTheHeaderTotal() {
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        auto mentions = findController<NotifMentionController>();
        mentions->getNotifMentionList();
        QTRY_COMPARE_WITH_TIMEOUT(mentions->notifMentionList().size(), size_t(50), kTimeoutMs);
        QTRY_VERIFY(!mentions->paging().isLoading());
        QCOMPARE(mentions->paging().pageNumber(), 2);
        mentions->onLoadNextPage();
        QTRY_COMPARE_WITH_TIMEOUT(mentions->notifMentionList().size(), size_t(100), kTimeoutMs);
        QTRY_VERIFY(!mentions->paging().isLoading());
        mentions->onLoadNextPage();
        QTRY_COMPARE_WITH_TIMEOUT(mentions->notifMentionList().size(), size_t(120), kTimeoutMs);
        QVERIFY(mentions->paging().isLastPage());
        QCOMPARE(mentions->paging().pageNumber(), 3);
        mentions->onLoadNextPage();  // exhausted: nothing is sent

        const Json sent = requests("GET", "//api/v2/chats/mentions");
        QCOMPARE(sent.size(), size_t(3));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(sent[i]["query"].value("page", ""), std::to_string(i + 1));
            QCOMPARE(sent[i]["query"].value("per_page", ""), std::string("50"));
        }
        // The last page received is cached whole.
        const auto cached = StorageBox::open().read("notifMentions");
        QVERIFY(cached && cached->is_object());
        QCOMPARE((*cached)["data"].size(), size_t(20));
    }

    void pageWithBadPagingFails_data() {
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QString>("fault");
        QTest::newRow("no last header")
            << "priority"
            << R"({"method":"GET","path":"^//api/v2/chats/priorities$","status":200,"body":{"data":[]},"headers":{"total":"3","page":"1"}})";
        QTest::newRow("total not an integer")
            << "priority"
            << R"({"method":"GET","path":"^//api/v2/chats/priorities$","status":200,"body":{"data":[]},"headers":{"total":"many","page":"1","last":"1"}})";
        QTest::newRow("task activity without notifications")
            << "project"
            << R"({"method":"GET","path":"^//api/v3/tasks/notifications$","status":200,"body":{"data":[]},"headers":{"total":"3","page":"1","last":"1"}})";
    }
    void pageWithBadPagingFails() {
        QFETCH(QString, feed);
        QFETCH(QString, fault);
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        QVERIFY(standin_->addFault(Json::parse(toStd(fault))) > 0);
        auto priority = findController<NotifPriorityController>();
        auto project = findController<NotifProjectController>();
        const auto load = [&] {
            feed == "priority" ? priority->getNotifPriorityList() : project->getNotifProjectList();
        };
        const auto loading = [&] {
            return feed == "priority" ? priority->paging().isLoading()
                                      : project->paging().isLoading();
        };
        const auto count = [&] {
            return feed == "priority" ? priority->notifPriorityList().size()
                                      : project->notifProjectList().size();
        };
        load();
        QVERIFY(loading());
        QTRY_VERIFY_WITH_TIMEOUT(!loading(), kTimeoutMs);
        QCOMPARE(count(), size_t(0));
        QVERIFY(
            !StorageBox::open().hasData(feed == "priority" ? "notifPriorities" : "notifProjects"));
        // The same page is asked for again, and this time it arrives.
        load();
        QTRY_VERIFY_WITH_TIMEOUT(count() > 0, kTimeoutMs);
        QCOMPARE(
            feed == "priority" ? priority->paging().pageNumber() : project->paging().pageNumber(),
            2);
    }

    void offlineShowsTheCachedPageAsTheLast() {
        AppSession session(standin_->origin());
        StorageBox::open().write("notifPriorities", Json{{"data", chatItems(10)}});
        Connectivity::instance().setOverride(ConnectivityResult::none);
        auto priority = findController<NotifPriorityController>();
        priority->getNotifPriorityList();
        QTRY_VERIFY_WITH_TIMEOUT(!priority->paging().isLoading(), kTimeoutMs);
        QCOMPARE(priority->notifPriorityList().size(), size_t(10));
        QVERIFY(priority->paging().isLastPage());
        QCOMPARE(priority->notifPriorityList()[3].requestRaw->message->priority, true);
        QCOMPARE(requests("GET", "//api/v2/chats/priorities").size(), size_t(0));
    }

    void offlineWithoutCacheFailsQuietly() {
        AppSession session(standin_->origin());
        Connectivity::instance().setOverride(ConnectivityResult::none);
        auto mentions = findController<NotifMentionController>();
        mentions->getNotifMentionList();
        QTRY_VERIFY_WITH_TIMEOUT(!mentions->paging().isLoading(), kTimeoutMs);
        QVERIFY(mentions->notifMentionList().empty());
        QVERIFY(!mentions->paging().isLastPage());
        QCOMPARE(mentions->paging().pageNumber(), 1);
    }

    void readMarksPostToTheConversation_data() {
        QTest::addColumn<QString>("channelId");
        QTest::addColumn<QString>("conversation");
        QTest::newRow("group") << "group-g7"
                               << "g7";
        QTest::newRow("single") << "single-u1"
                                << "single-u1";
    }
    void readMarksPostToTheConversation() {
        QFETCH(QString, channelId);
        QFETCH(QString, conversation);
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        standin_->addFault(Json{{"method", "POST"},
                                {"path", "/mentions/read/"},
                                {"status", 200},
                                {"body", Json::object()}});
        auto notif = findController<NotifController>();
        notif->readMention(channelId, QStringLiteral("17000000000000001"));
        const QString path =
            QStringLiteral("//api/v2/chats/%1/mentions/read/17000000000000001").arg(conversation);
        QTRY_COMPARE_WITH_TIMEOUT(requests("POST", path).size(), size_t(1), kTimeoutMs);
        const Json mark = requests("POST", path)[0];
        QCOMPARE(toQt(mark["body"].value("conversationId", "")), conversation);
        QCOMPARE(mark["body"].value("timetoken", ""), std::string("17000000000000001"));
        // The mark is followed by the feed's count and its first page.
        QTRY_COMPARE_WITH_TIMEOUT(requests("GET", "//api/v2/chats/mentions/unread").size(),
                                  size_t(1), kTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(requests("GET", "//api/v2/chats/mentions").size(), size_t(1),
                                  kTimeoutMs);
        QTRY_VERIFY(notif->countMention() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(notif->mentionController().notifMentionList().size(), size_t(50),
                                  kTimeoutMs);
    }

    void taskActivityReadMark_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("service answer") << QString();
        QTest::newRow("message that is not a text") << R"({"status":"success","message":42})";
    }
    void taskActivityReadMark() {
        QFETCH(QString, answer);
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        auto notif = findController<NotifController>();
        auto& feed = notif->projectController();
        feed.getNotifProjectList();
        QTRY_VERIFY_WITH_TIMEOUT(!feed.notifProjectList().empty() && !feed.paging().isLoading(),
                                 kTimeoutMs);
        QString id;
        for (const auto& item : feed.notifProjectList()) {
            if (!item.read.value_or(false)) {
                id = item.id.value_or(QString());
                break;
            }
        }
        QVERIFY(!id.isEmpty());
        if (!answer.isEmpty()) {
            standin_->addFault(Json{{"method", "POST"},
                                    {"path", "^//api/v1/notifications/read$"},
                                    {"status", 200},
                                    {"body", Json::parse(answer.toStdString())}});
        }
        standin_->clearRequestLog();
        notif->readProject(id);
        QTRY_COMPARE_WITH_TIMEOUT(requests("POST", "//api/v1/notifications/read").size(), size_t(1),
                                  kTimeoutMs);
        QCOMPARE(requests("POST", "//api/v1/notifications/read")[0]["body"]["ids"],
                 Json::array({id.toStdString()}));
        // A done mark is followed by the feed's count and its first page.
        QTRY_COMPARE_WITH_TIMEOUT(requests("GET", "//api/v2/tasks/unread").size(), size_t(1),
                                  kTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(requests("GET", "//api/v3/tasks/notifications").size(), size_t(1),
                                  kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!feed.paging().isLoading() && !feed.notifProjectList().empty(),
                                 kTimeoutMs);
        if (answer.isEmpty()) {
            const auto& items = feed.notifProjectList();
            const auto marked = std::find_if(items.begin(), items.end(), [&](const auto& item) {
                return item.id.value_or(QString()) == id;
            });
            QVERIFY(marked != items.end());
            QVERIFY(marked->read.value_or(false));
        }
    }

    void pageRequestedBeforeARefreshIsDropped() {
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        standin_->addFault(
            Json{{"method", "GET"}, {"path", "^//api/v2/chats/mentions$"}, {"delay_ms", 700}});
        auto mentions = findController<NotifMentionController>();
        mentions->getNotifMentionList();
        QTest::qWait(200);  // the first request is held at the service
        mentions->onRefreshPage();
        // Both answers have arrived once both requests are in the service's log.
        QTRY_COMPARE_WITH_TIMEOUT(requests("GET", "//api/v2/chats/mentions").size(), size_t(2),
                                  kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!mentions->paging().isLoading(), kTimeoutMs);
        QTest::qWait(200);
        QCOMPARE(mentions->notifMentionList().size(), size_t(50));
        std::set<QString> ids;
        for (const auto& item : mentions->notifMentionList()) {
            ids.insert(item.id.value_or(""));
        }
        QCOMPARE(ids.size(), size_t(50));
        QCOMPARE(mentions->paging().pageNumber(), 2);
    }

    void answersOfAnEndedSessionAreDropped_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("cacheKey");
        QTest::newRow("mentions feed") << "//api/v2/chats/mentions" << "notifMentions";
        QTest::newRow("profile") << "//api/v3/members/profile" << "profile";
    }
    void answersOfAnEndedSessionAreDropped() {
        QFETCH(QString, path);
        QFETCH(QString, cacheKey);
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        standin_->addFault(Json{{"method", "GET"}, {"path", "^" + path.toStdString() + "$"}, {"delay_ms", 700}});
        auto mentions = findController<NotifMentionController>();
        ProfileController profile;
        if (cacheKey == "profile") {
            profile.getProfile();
        } else {
            mentions->getNotifMentionList();
        }
        QTest::qWait(200);  // the answer is held at the service
        StorageBox::open().erase();  // the member signs out
        QTRY_COMPARE_WITH_TIMEOUT(requests("GET", path).size(), size_t(1), kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(profile.pageState() == PageState::DEFAULT, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!mentions->paging().isLoading(), kTimeoutMs);
        QTest::qWait(300);
        QVERIFY(!StorageBox::open().hasData(cacheKey));
        StorageBox::open().flush();
        QFile file(StorageBox::open().mainPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("{}"));
        QVERIFY(mentions->notifMentionList().empty());
        QVERIFY(profile.user().email.isEmpty());
    }

    void unreadCounts() {
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        auto notif = findController<NotifController>();
        notif->getCountNotifPriority();
        QTRY_VERIFY_WITH_TIMEOUT(notif->countPriority() > 0, kTimeoutMs);
        QCOMPARE(
            requests("GET", "//api/v2/chats/priorities/unread")[0]["query"].value("channel", ""),
            std::string("all"));
    }
};

QTEST_GUILESS_MAIN(NotifFeedsTest)
#include "notif_feeds_test.moc"
