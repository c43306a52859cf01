// Opens the notification screen and pages the mention list through 5,000 rows served by the
// stand-in, then fetches the same pages with curl. Reports the memory the rows added, the
// median interface-thread time to append and show one page, and the paging time ratio.
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QProcess>
#include <algorithm>
#include <cstdio>

#include "app/modules/notif/controllers/notif_controller.h"
#include "app/modules/notif/views/notif_feed_view.h"
#include "app/modules/notif/views/notif_view.h"
#include "app/modules/notif/widget/notif_row_list.h"
#include "app/routes/app_pages.h"
#include "app_session.h"
#include "platform/process_status.h"
#include "platform/router_host.h"
#include "standin_process.h"

using namespace tandrel;
using tandrel::test::AppSession;
using tandrel::test::StandinProcess;

namespace {

// Has to be a multiple of kPerPage: main works with 5000 / 50 = 100 pages and afterwards expects
// exactly kRows rows in the list.
constexpr int kRows = 5000;
constexpr int kPerPage = 50;

// One page of mentions shaped like the service's, with long enough texts to wrap.
Json mentionPage() {
    Json items = Json::array();
    for (int i = 0; i < kPerPage; ++i) {
        const std::string n = std::to_string(i);
        items.push_back(
            {{"id", "bench-" + n},
             {"channel_id", i % 2 ? "group-grp-000" + std::to_string(i % 9) : "single-usr-0002"},
             {"name", "Engineering"},
             {"is_read", i % 3 == 0},
             {"request_raw",
              {{"channel", "group-grp-0001"},
               {"message",
                {{"text", "@Member One could you look at item " + n +
                              " before the release? The numbers in the second table changed "
                              "after the last import and the totals do not match any more."},
                 {"type", "text"},
                 {"user", {{"id", "usr-0003"}, {"name", "Ben Carter"}}}}},
               {"timetoken", std::to_string(17096476500000000LL + i * 600000000LL)}}}});
    }
    return Json{{"data", items}};
}

// Returns -1 for no samples, so a result line can still be printed.
double median(std::vector<double> values) {
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Keeps this thread's events running while it waits, since the replies and the row insertions are
// handled there. The condition is tested before the clock, so one that already holds returns true
// without processing events.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Seconds curl takes for the same pages over one connection, or -1.
double curlPages(StandinProcess& standin, const QByteArray& token, int pages) {
    // curl needs one -o for each URL. The first stands here and the loop adds one after each page
    // but the last, which makes 100 for 100 pages; a missing one would send that page's body to
    // standard output.
    QStringList arguments{QStringLiteral("-sS"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                          QStringLiteral("-H"), QStringLiteral("Authorization: Bearer ") + token};
    for (int page = 1; page <= pages; ++page) {
        arguments << QStringLiteral("%1//api/v2/chats/mentions?page=%2&per_page=%3")
                         .arg(standin.origin())
                         .arg(page)
                         .arg(kPerPage);
        if (page < pages) {
            arguments << QStringLiteral("-o") << QStringLiteral("/dev/null");
        }
    }
    QElapsedTimer timer;
    timer.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"), arguments);
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0) {
        return -1;
    }
    return timer.elapsed() / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    StandinProcess standin;
    if (!standin.isReady()) {
        std::fprintf(stderr, "stand-in: %s\n", qPrintable(standin.errorString()));
        return 1;
    }
    const QByteArray token = standin.signIn();
    const int pages = kRows / kPerPage;
    // Replaces the answer to the mentions request with the prepared page; the pattern starts with
    // two slashes, as the path in the curl URLs does. At one request a page, the program and curl
    // together take 2 * 100 = 200 answers, so a limit of 400 leaves room for extra requests. The
    // page header stays 1 throughout.
    standin.addFault(Json{{"method", "GET"},
                          {"path", "^//api/v2/chats/mentions$"},
                          {"status", 200},
                          {"body", mentionPage()},
                          {"headers", Json{{"total", std::to_string(kRows)}, {"page", "1"}, {"last", std::to_string(pages)}}},
                          {"times", 4 * pages}});

    AppSession session(standin.origin());
    AppSession::storeToken(token);
    Router::instance().setRoutes(AppPages::routes());
    RouterHost host;
    host.resize(450, 600);
    host.show();
    QCoreApplication::processEvents();
    // Taken with the host window already shown, so the growth below leaves out the cost of the
    // toolkit and the empty window.
    const qint64 before = processStatusKib("VmRSS:");

    QElapsedTimer paging;
    paging.start();
    Router::instance().offAllNamed(QStringLiteral("/notif"));
    auto* view = qobject_cast<NotifView*>(Router::instance().currentPage());
    auto mentions = findController<NotifMentionController>();
    QListView* list = view->feedView(0)->list();
    QCoreApplication::processEvents();
    const qint64 screenOpen = processStatusKib("VmRSS:") - before;
    std::vector<double> appendMs;
    QElapsedTimer append;
    // Connected after the screen has opened and events have run once, so rows inserted before this
    // point are not timed. The two signals bracket each insertion, and repaint() paints at once
    // rather than queueing, so painting falls inside the interval.
    QObject::connect(list->model(), &QAbstractItemModel::rowsAboutToBeInserted,
                     [&append] { append.start(); });
    // Appending ends when the list has laid the new rows out and drawn itself.
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, [&] {
        list->viewport()->repaint();
        appendMs.push_back(append.nsecsElapsed() / 1e6);
    });
    // One page at a time: wait until the running request ends, scroll down, ask for the next.
    // Scrolling happens outside the append timer but counts towards the paging time.
    while (!mentions->paging().isLastPage()) {
        if (!waitUntil([&] { return !mentions->paging().isLoading(); })) {
            std::fprintf(stderr, "a page did not arrive\n");
            return 1;
        }
        list->scrollToBottom();
        mentions->onLoadNextPage();
    }
    const double programSeconds = paging.elapsed() / 1000.0;
    QCoreApplication::processEvents();
    const qint64 growth = processStatusKib("VmRSS:") - before;
    if (list->model()->rowCount() != kRows) {
        std::fprintf(stderr, "rows %d, wanted %d\n", list->model()->rowCount(), kRows);
        return 1;
    }
    const double curlSeconds = curlPages(standin, token, pages);
    std::printf("%d rows in %d pages: program %.2f s, curl %.2f s; append median %.2f ms, "
                "slowest %.2f ms\n",
                kRows, pages, programSeconds, curlSeconds, median(appendMs),
                *std::max_element(appendMs.begin(), appendMs.end()));
    std::printf("memory: %.1f MiB to open the screen, %.1f MiB for the rows\n", screenOpen / 1024.0,
                (growth - screenOpen) / 1024.0);
    std::printf("RESULT feed_paging_time_ratio %.3f\n",
                curlSeconds > 0 ? programSeconds / curlSeconds : -1.0);
    // Counted from before the screen opened, so it covers the screen as well as the rows; the
    // memory line above splits the two.
    std::printf("RESULT feed_rss_growth_mib %.1f\n", growth / 1024.0);
    std::printf("RESULT feed_page_append_ms %.2f\n", median(appendMs));
    return 0;
}
