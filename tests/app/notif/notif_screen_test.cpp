// The notification screen against the stand-in: opened by its route, badges from the unread
// counts, paging a list to its end by scrolling, a row opened by click or Enter (read mark,
// count, refresh, browser), and rows made from broken records.
#include <QAccessible>
#include <QListView>
#include <QScrollBar>
#include <QStackedWidget>
#include <QtTest>

#include "app/modules/notif/controllers/notif_controller.h"
#include "app/modules/notif/views/notif_feed_view.h"
#include "app/modules/notif/views/notif_view.h"
#include "app/modules/notif/widget/notif_badge.h"
#include "app/modules/notif/widget/notif_row_list.h"
#include "app/modules/notif/widget/notif_tab.h"
#include "app/routes/app_pages.h"
#include "app_session.h"
#include "platform/router_host.h"
#include "platform/url_launcher.h"
#include "standin_process.h"

using namespace tandrel;
using tandrel::test::AppSession;
using tandrel::test::StandinProcess;

namespace {

// The upper limit for one wait, not a delay: the QTRY macros go on as soon as their condition
// holds.
constexpr int kTimeoutMs = 20000;

// The window with the real route table, signed in at the stand-in, the browser recorded.
class Screen {
  public:
    // The session comes first, as a member initialiser, and the token and routes are in place
    // before the host window is made and shown. The URL handler only records addresses, so no
    // browser starts during the tests.
    Screen(StandinProcess& standin, const QByteArray& token)
        : session_(standin.origin()) {
        QVERIFY(AppSession::storeToken(token));
        Router::instance().reset();
        Router::instance().setRoutes(AppPages::routes());
        host_ = std::make_unique<RouterHost>();
        host_->resize(450, 600);
        host_->show();
        UrlLauncher::setHandler([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    // The handler captures this object, so it is removed before anything else goes. The router is
    // then reset while the host still exists, and the session, declared first, is destroyed last.
    ~Screen() {
        UrlLauncher::setHandler({});
        Router::instance().reset();
        host_.reset();
    }

    // Returns null if the page that came up is not a NotifView, so callers check the result before
    // using it.
    NotifView* open() {
        Router::instance().offAllNamed(QStringLiteral("/notif"));
        return qobject_cast<NotifView*>(Router::instance().currentPage());
    }

    QList<QUrl> opened;

  private:
    AppSession session_;
    std::unique_ptr<RouterHost> host_;
};

// Brings a row into view and clicks it.
void clickRow(QListView* list, int row) {
    const QModelIndex index = list->model()->index(row, 0);
    // Scrolling first puts the row inside the visible part. visualRect() is given in viewport
    // coordinates, which is why the click goes to the viewport and not to the list itself.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

// Looks only at rows already loaded and gives -1 if all of them are read or there are none, so
// callers wait for rows first and then check the result.
int firstUnread(const NotifFeedView* feed) {
    for (int i = 0; i < feed->model()->rowCount(); ++i) {
        if (!feed->model()->row(i).read) {
            return i;
        }
    }
    return -1;
}

}  // namespace

class NotifScreenTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<StandinProcess> standin_;
    QByteArray token_;

    // Returns the matching log entries in the order they came in. The path must match exactly and
    // is logged apart from the query, so all pages of a list are found under one path and its
    // "/unread" request is not among them.
    Json requests(const std::string& method, const std::string& path) {
        Json found = Json::array();
        for (const auto& entry : standin_->requestLog()) {
            if (entry.value("method", "") == method && entry.value("path", "") == path) {
                found.push_back(entry);
            }
        }
        return found;
    }

    // Asks the service directly, past the application, to get an independent number to compare
    // with. A reply without total_unread gives -1, whose badge label is empty, so the caller's
    // check for an empty label catches it.
    int unreadAtService(const char* path) {
        const auto reply = standin_->request("GET", QStringLiteral("//api/%1?channel=all").arg(path),
                                             {}, {{"Authorization", "Bearer " + token_}});
        return reply.json().value("total_unread", -1);
    }

  private slots:
    void initTestCase() {
        standin_ = std::make_unique<StandinProcess>();
        QVERIFY2(standin_->isReady(), qPrintable(standin_->errorString()));
        // Set before any Screen exists; the address opened by a click is later compared with this
        // origin.
        qputenv("TANDREL_WEB_ORIGIN", standin_->origin().toUtf8());
    }

    void init() {
        QVERIFY(standin_->reset());
        token_ = standin_->signIn();
        QVERIFY(!token_.isEmpty());
        // Cleared last, so that the reset and sign-in above leave no entries for the tests to
        // count.
        standin_->clearRequestLog();
    }

    void opensWithBadgesAndPagesToTheEnd() {
        // One row per page is enough here, as only the "total" header is wanted.
        const auto first = standin_->request("GET", "//api/v2/chats/mentions?page=1&per_page=1", {},
                                             {{"Authorization", "Bearer " + token_}});
        const int total = first.header("total").toInt();
        // With 50 rows a page, more than 100 means at least three pages, so the loop below has to
        // scroll more than once.
        QVERIFY(total > 100);
        // The request above has the same path as the application's own and would otherwise be
        // counted as a page further down.
        standin_->clearRequestLog();
        Screen screen(*standin_, token_);
        // The file tab strip chose its second tab before the screen opened.
        findController<NotifController>()->setTabSelected(1);
        NotifView* view = screen.open();
        QVERIFY(view);
        QCOMPARE(Router::instance().currentRoute(), QStringLiteral("/notif"));

        // The order is that of the tabs, since the index is used for both.
        const char* countPaths[] = {"v2/chats/mentions/unread", "v2/tasks/unread",
                                    "v2/chats/priorities/unread", "v2/chats/acknowledges/unread"};
        for (int i = 0; i < 4; ++i) {
            const QString label = NotifBadge::label(unreadAtService(countPaths[i]));
            // A badge that was never filled in could also have an empty text, so an empty label
            // would make the next comparison prove nothing.
            QVERIFY(!label.isEmpty());
            QTRY_COMPARE_WITH_TIMEOUT(view->tab(i)->badge()->text(), label, kTimeoutMs);
            QVERIFY(view->tab(i)->badge()->isVisible());
        }
        // The mention list shows; the icon of the tab chosen before is the highlighted one.
        QCOMPARE(view->pages()->currentIndex(), 0);
        QVERIFY(view->tab(0)->isChecked());
        QVERIFY(view->tab(1)->isHighlighted());
        QVERIFY(!view->tab(0)->isHighlighted());

        auto mentions = findController<NotifMentionController>();
        QListView* list = view->feedView(0)->list();
        QScrollBar* bar = list->verticalScrollBar();
        // One full page; the rest must come from scrolling alone.
        QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 50, kTimeoutMs);
        while (!mentions->paging().isLastPage()) {
            const int before = list->model()->rowCount();
            QTRY_VERIFY_WITH_TIMEOUT(!mentions->paging().isLoading(), kTimeoutMs);
            // The rows that came last are laid out later: until then the bar's end is that of
            // the rows before, where the member already is, and there is nowhere to scroll.
            QTRY_VERIFY_WITH_TIMEOUT(bar->maximum() > bar->value(), kTimeoutMs);
            // Reaching the end of the bar is what asks for the next page, and the wait after it
            // makes sure the rows have grown before the loop tests for the last page again.
            bar->setValue(bar->maximum());
            QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowCount() > before, kTimeoutMs);
        }
        QCOMPARE(list->model()->rowCount(), total);
        const Json pages = requests("GET", "//api/v2/chats/mentions");
        // Rounds up: 120 rows give 169 / 50 = 3 pages. A page fetched twice would make the number
        // of requests too high, and the last request must carry the highest page number.
        QCOMPARE(int(pages.size()), (total + 49) / 50);
        QCOMPARE(pages.back()["query"].value("page", ""), std::to_string(pages.size()));

        // Each row is a list item named by what it says.
        QAccessibleInterface* accessibleList = QAccessible::queryAccessibleInterface(list);
        QVERIFY(accessibleList);
        QVERIFY(accessibleList->childCount() > 0);
        QAccessibleInterface* firstRow = accessibleList->child(0);
        QVERIFY(firstRow);
        QCOMPARE(firstRow->role(), QAccessible::ListItem);
        QCOMPARE(firstRow->text(QAccessible::Name),
                 view->feedView(0)->model()->row(0).accessibleText());
        QVERIFY(firstRow->text(QAccessible::Name).contains(QStringLiteral("At ")));

        // The first tab is already checked, so this click changes no page; it must still move the
        // highlight over from the second tab.
        QTest::mouseClick(view->tab(0), Qt::LeftButton);
        QVERIFY(view->tab(0)->isHighlighted());
        QVERIFY(!view->tab(1)->isHighlighted());
    }

    void clickingAMentionMarksItReadAndOpensTheWebApp() {
        Screen screen(*standin_, token_);
        NotifView* view = screen.open();
        QVERIFY(view);
        auto notif = findController<NotifController>();
        auto mentions = findController<NotifMentionController>();
        NotifFeedView* feed = view->feedView(0);
        QTRY_COMPARE_WITH_TIMEOUT(feed->model()->rowCount(), 50, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(notif->countMention() > 0, kTimeoutMs);
        const int before = notif->countMention();
        const int row = firstUnread(feed);
        QVERIFY(row >= 0);
        // A copy, because the click makes the list load again and the record in it may be replaced
        // before its ids are used below.
        const NotifMention item = mentions->notifMentionList()[size_t(row)];
        standin_->clearRequestLog();

        clickRow(feed->list(), row);
        // Checked without waiting: the address is opened within the click itself and does not
        // depend on the reply to the read mark.
        QCOMPARE(screen.opened, QList<QUrl>{QUrl(standin_->origin())});
        // The read mark names the conversation, derived from the channel id, and the message, by
        // its timetoken.
        const std::string markPath = "//api/v2/chats/" +
                                     toStd(NotifController::conversationId(*item.channelId)) +
                                     "/mentions/read/" + toStd(*item.requestRaw->timetoken);
        QTRY_COMPARE_WITH_TIMEOUT(requests("POST", markPath).size(), size_t(1), kTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(notif->countMention(), before - 1, kTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(view->tab(0)->badge()->text(), NotifBadge::label(before - 1),
                                  kTimeoutMs);
        // The list came again from page 1 with the row now read.
        QTRY_VERIFY_WITH_TIMEOUT(feed->model()->rowCount() > row && feed->model()->row(row).read,
                                 kTimeoutMs);
        // The log was emptied just before the click, so its first mention request is the refresh.
        QCOMPARE(requests("GET", "//api/v2/chats/mentions").front()["query"].value("page", ""),
                 std::string("1"));
    }

    void openingATaskActivityMarksIt_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("accessible action") << "accessible action";
    }
    void openingATaskActivityMarksIt() {
        QFETCH(QString, how);
        Screen screen(*standin_, token_);
        NotifView* view = screen.open();
        QVERIFY(view);
        // The tab is chosen by keyboard here, with focus and the space bar, where the other tests
        // click.
        view->tab(1)->setFocus();
        QTest::keyClick(view->tab(1), Qt::Key_Space);
        QCOMPARE(view->pages()->currentIndex(), 1);
        auto notif = findController<NotifController>();
        auto project = findController<NotifProjectController>();
        NotifFeedView* feed = view->feedView(1);
        QTRY_VERIFY_WITH_TIMEOUT(feed->model()->rowCount() > 0, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(notif->countProject() > 0, kTimeoutMs);
        const int before = notif->countProject();
        const int row = firstUnread(feed);
        QVERIFY(row >= 0);
        // Taken before the row is opened, since the refresh that follows may replace the list.
        const QString id = *project->notifProjectList()[size_t(row)].id;
        standin_->clearRequestLog();

        if (how == "Enter") {
            feed->list()->setFocus();
            // Return acts on the current row, so the row has to be made current before the key is
            // sent.
            feed->list()->setCurrentIndex(feed->model()->index(row, 0));
            QTest::keyClick(feed->list(), Qt::Key_Return);
        } else {
            QAccessibleInterface* cell =
                QAccessible::queryAccessibleInterface(feed->list())->child(row);
            // The same opening must be reachable by assistive technology: the cell offers a toggle
            // action, and running it has to have the effect of Return.
            QVERIFY(cell && cell->actionInterface());
            QVERIFY(cell->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::toggleAction()));
            cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        }
        QCOMPARE(screen.opened.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(requests("POST", "//api/v1/notifications/read").size(), size_t(1),
                                  kTimeoutMs);
        // The body must list this one id and no other, so opening a row does not mark its
        // neighbours.
        QCOMPARE(requests("POST", "//api/v1/notifications/read")[0]["body"]["ids"],
                 Json::array({toStd(id)}));
        QTRY_COMPARE_WITH_TIMEOUT(notif->countProject(), before - 1, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(feed->model()->rowCount() > row && feed->model()->row(row).read,
                                 kTimeoutMs);
    }

    void brokenRowsShowBlanks() {
        // Nulls, missing pieces, unreadable and far-away times, and the same item twice.
        const Json items = Json::parse(R"([
            {"id":"p1","channel_id":null,"name":null,"is_read":null,"request_raw":null},
            {"id":"p2","channel_id":"group-g1","name":"Design","is_read":false,
             "request_raw":{"timetoken":"soon","message":{"text":null,"user":null}}},
            {"id":"p3","channel_id":"single-u2","name":"Anna","is_read":true,
             "request_raw":{"timetoken":"99999999999999999","message":{"text":"far away",
              "user":{"name":"Ben","profileUrl":"not an address"}}}},
            {"id":"p3","channel_id":"single-u2","name":"Anna","is_read":true,
             "request_raw":{"timetoken":"-5","message":{"text":"before the epoch"}}}
        ])");
        standin_->addFault(Json{{"method", "GET"},
                                {"path", "^//api/v2/chats/priorities$"},
                                {"status", 200},
                                {"body", Json{{"data", items}}},
                                {"headers", Json{{"total", "4"}, {"page", "1"}, {"last", "1"}}},
                                {"times", 5}});
        Screen screen(*standin_, token_);
        NotifView* view = screen.open();
        QVERIFY(view);
        QTest::mouseClick(view->tab(2), Qt::LeftButton);
        NotifFeedView* feed = view->feedView(2);
        // Two of the four items share the id "p3", and both must stay: the count would be 3 if
        // rows were merged by id.
        QTRY_COMPARE_WITH_TIMEOUT(feed->model()->rowCount(), 4, kTimeoutMs);
        feed->list()->grab();  // every row drawn once
        QCOMPARE(feed->model()->row(0).author, QString());
        QCOMPARE(feed->model()->row(1).time, QString());
        // 99999999999999999 / 10000 rounds to 10^13 milliseconds, or 10^10 seconds after 1970,
        // which falls in November 2286. A far-away time is shown, while "soon" in the row before
        // is not a number and stays blank.
        QVERIFY(feed->model()->row(2).time.contains(QStringLiteral("2286")));
        // A direct chat in this feed is named after the author, "Ben", and not after the item,
        // "Anna".
        QCOMPARE(feed->model()->row(2).conversation, QStringLiteral("Ben"));

        // A row that names no notification opens the web application and marks nothing.
        standin_->clearRequestLog();
        clickRow(feed->list(), 0);
        QCOMPARE(screen.opened.size(), 1);
        // That something does not happen cannot be awaited, so the event loop runs for a moment to
        // let a wrongly sent request reach the log.
        QTest::qWait(300);
        for (const auto& entry : standin_->requestLog()) {
            QVERIFY(entry.value("method", "") != "POST");
        }
    }
};

// Creates the application object that the window, its widgets and the accessibility calls need
// before the first test runs.
QTEST_MAIN(NotifScreenTest)
#include "notif_screen_test.moc"
