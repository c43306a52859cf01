/*
 * Scrolls a real window holding a long page through ScrollSession and checks why the session
 * ended, that the pointer and keyboard are free again, and that the stitched picture matches the
 * page. Each data row sets up one way to end. The expected pictures come from a LongPage built
 * with the same sizes as the window, so both have to be given the same width, view height and
 * content height.
 */
#include <qcoro/qcorotask.h>
#include <xcb/xcb.h>
#include <QApplication>
#include <QKeyEvent>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <optional>

#include "long_page.h"
#include "long_page_window.h"
#include "platform/capture/scroll_session.h"
#include "platform/capture/wheel_scroller.h"

using tandrel::ScrollSession;
using tandrel::test::LongPage;
using tandrel::test::LongPageWindow;

// The session's end is a data column, which needs the type registered.
Q_DECLARE_METATYPE(tandrel::ScrollSession::End)

namespace {

constexpr int kWidth = 360;
constexpr int kView = 260;
const QPoint kAt(40, 40);

// Runs the session to its end, the event loop turning meanwhile.
ScrollSession::End runToEnd(ScrollSession& session) {
    std::optional<ScrollSession::End> end;
    // The lambda captures nothing and takes references to session and end, both of which live in
    // or beyond this function while it waits.
    auto task = [](ScrollSession& s, std::optional<ScrollSession::End>& out) -> QCoro::Task<> {
        out = co_await s.run();
    };
    auto running = task(session, end);
    // A session that runs over a minute is asked to stop and gets 5 more seconds. If it ends then,
    // its own reason is returned; Failed stands for one that does not end at all.
    if (!QTest::qWaitFor([&] { return end.has_value(); }, 60000)) {
        session.stop();
        if (!QTest::qWaitFor([&] { return end.has_value(); }, 5000)) {
            return ScrollSession::End::Failed;
        }
    }
    return end.value_or(ScrollSession::End::Failed);
}

// Whether another client may take the pointer and the keyboard now, and no button is held.
bool inputIsFree() {
    // A connection of its own makes this a separate X client. The server refuses a grab while
    // another client holds one, so a grab left behind by the session shows up here.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto* pointer = xcb_grab_pointer_reply(
        connection,
        xcb_grab_pointer(connection, 0, root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr);
    auto* keyboard = xcb_grab_keyboard_reply(
        connection,
        xcb_grab_keyboard(connection, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                          XCB_GRAB_MODE_ASYNC),
        nullptr);
    auto* query =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
    // A reply is null when its request failed, so each is tested before its fields are read. The
    // mask also covers buttons 4 and 5, which X uses for the wheel, so a wheel click left pressed
    // counts as held.
    const bool free = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS && keyboard &&
                      keyboard->status == XCB_GRAB_STATUS_SUCCESS && query &&
                      (query->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 |
                                      XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5)) == 0;
    // XCB replies belong to the caller and come from malloc; free() accepts the null ones.
    std::free(pointer);
    std::free(keyboard);
    std::free(query);
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    xcb_flush(connection);
    xcb_disconnect(connection);
    return free;
}

}  // namespace

class ScrollSessionTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void endsAndGivesInputBack_data();
    void endsAndGivesInputBack();
};

void ScrollSessionTest::initTestCase() {
    // A skip in initTestCase() skips every test of the class, so none runs where the wheel cannot
    // be driven.
    if (!tandrel::WheelScroller::unavailableReason().isEmpty()) {
        QSKIP(qPrintable(tandrel::WheelScroller::unavailableReason()));
    }
}

void ScrollSessionTest::endsAndGivesInputBack_data() {
    QTest::addColumn<int>("content");
    QTest::addColumn<int>("changeAfter");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<int>("maxHeight");
    QTest::addColumn<ScrollSession::End>("expected");
    // Three views, 780 pixels, so the page has to be scrolled; the short row has only 86, which
    // fits in one view.
    const int page = 3 * kView;
    QTest::newRow("whole page") << page << 0 << false << 100000 << ScrollSession::End::PageEnd;
    QTest::newRow("shorter than the area")
        << kView / 3 << 0 << false << 100000 << ScrollSession::End::PageEnd;
    QTest::newRow("content changes") << page << 4 << false << 100000
                                     << ScrollSession::End::ContentChanged;
    QTest::newRow("escape") << page << 0 << true << 100000 << ScrollSession::End::Stopped;
    // The limit of 420 lies above one view of 260 and below the content's 780, so it is met in
    // mid-page.
    QTest::newRow("height limit") << page << 0 << false << 420
                                  << ScrollSession::End::HeightLimit;
}

void ScrollSessionTest::endsAndGivesInputBack() {
    QFETCH(int, content);
    QFETCH(int, changeAfter);
    QFETCH(bool, escape);
    QFETCH(int, maxHeight);
    QFETCH(ScrollSession::End, expected);

    LongPageWindow window(kAt, kWidth, kView, content);
    window.changeAfterClicks(changeAfter);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Gives the server time to show the first paint before the session grabs it.
    QTest::qWait(200);
    const LongPage reference(kWidth, kView, content);

    ScrollSession::Options options;
    options.maxHeight = maxHeight;
    ScrollSession session(window.geometry(), options);
    if (escape) {
        // Esc on the keyboard the session holds, once the first grab is in.
        connect(&session, &ScrollSession::progressed, this, [] {
            QWidget* holder = QWidget::keyboardGrabber();
            QVERIFY(holder);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(holder, &press);
        });
    }
    const ScrollSession::End end = runToEnd(session);
    QCOMPARE(end, expected);
    // Input has to be free however the session ended, so these checks come before any that depend
    // on the row.
    QVERIFY(!session.isRunning());
    QCOMPARE(QWidget::keyboardGrabber(), nullptr);
    QVERIFY(inputIsFree());

    const QImage stitched = session.stitcher().render();
    QVERIFY(!stitched.isNull());
    if (expected == ScrollSession::End::PageEnd && content > kView) {
        // Pixel for pixel the page, header and footer once, the caret as first grabbed.
        QCOMPARE(stitched.size(), reference.full(true).size());
        // The caret may be drawn or not in the first grab, so either picture counts, but the whole
        // image has to match one of them.
        QVERIFY(stitched == reference.full(true) || stitched == reference.full(false));
    } else if (expected == ScrollSession::End::PageEnd) {
        // Content that fits in the area needs a single grab, and the result is just that view.
        QCOMPARE(session.stitcher().grabs(), 1);
        QVERIFY(stitched == reference.view(0, true) || stitched == reference.view(0, false));
    } else {
        // What was kept is the top of the page, the footer under it.
        const int body = stitched.height() - LongPage::kFooter;
        QVERIFY(body >= kView - LongPage::kFooter);
        const QImage top = stitched.copy(0, 0, kWidth, body);
        QVERIFY(top == reference.full(true).copy(0, 0, kWidth, body) ||
                top == reference.full(false).copy(0, 0, kWidth, body));
        if (expected == ScrollSession::End::HeightLimit) {
            // The footer counts towards the limit: the finished picture is exactly 420 high.
            QCOMPARE(stitched.height(), maxHeight);
        } else if (expected == ScrollSession::End::ContentChanged) {
            QVERIFY(session.message().contains(QStringLiteral("changed")));
            // The change comes after some scrolling, so there must be at least one grab beyond the
            // first.
            QVERIFY(session.stitcher().grabs() >= 2);
        } else {
            // Esc after the first progress must leave the page unfinished.
            QVERIFY(stitched.height() < reference.full(true).height());
        }
    }
}

QTEST_MAIN(ScrollSessionTest)
#include "tst_scroll_session.moc"
