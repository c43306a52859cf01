/*
 * Drives the base classes for controllers and views through their asynchronous behaviour: a
 * request runs as a coroutine, the controller turns its outcome into a page state, an error text
 * and handler calls, and a BaseView shows these as a loading overlay and a bottom notice. The
 * paging tests check when scrolling asks for another page or a refresh, and the last table covers
 * colour parsing. Many checks rest on real timers, so the waits are chosen around the 500 ms
 * debounce. Notices is one shared instance, so each test that counts notices attaches its own spy.
 */
#include <QCoro/QCoroTimer>
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QtTest>

#include "app/core/base/base_controller.h"
#include "app/core/base/base_view.h"
#include "app/core/base/paging_controller.h"
#include "app/core/base/paging_view.h"
#include "app/core/utils/hex_color.h"
#include "app/core/widget/loading.h"
#include "app/network/exceptions/api_exception.h"
#include "app/network/exceptions/network_exception.h"
#include "app/network/exceptions/not_found_exception.h"
#include "app/network/exceptions/service_unavailable_exception.h"
#include "app/network/exceptions/timeout_exception.h"
#include "flavors/build_config.h"
#include "platform/notices.h"

using namespace tandrel;

namespace {

// The sleep suspends the coroutine first, so the exception arrives from the event loop and not
// during the call that creates the task. The thrower is taken by value because the coroutine
// outlives that call. The co_return is reached only if the thrower returns normally, but it also
// gives the function its int result.
QCoro::Task<int> failWith(std::function<void()> thrower) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    thrower();
    co_return 0;
}

QCoro::Task<int> succeedAfter(int ms, int value) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
    co_return value;
}

class TestController : public BaseController {};

}  // namespace

class ControllerBaseTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test, so the configuration exists before a
    // controller or view is created.
    void initTestCase() { BuildConfig::instantiate(EnvConfig::fromSettings()); }

    void failureTable_data() {
        QTest::addColumn<std::function<void()>>("thrower");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("handed");
        QTest::newRow("service unavailable") << std::function<void()>([] { throw ServiceUnavailableException("Service Temporarily Unavailable"); })
                                             << "Service Temporarily Unavailable" << "Service Temporarily Unavailable";
        QTest::newRow("timeout") << std::function<void()>([] { throw TimeoutException("Receive timeout in connection with API server"); })
                                 << "Receive timeout in connection with API server" << "Receive timeout in connection with API server";
        QTest::newRow("network") << std::function<void()>([] { throw NetworkException("There is no internet connection"); })
                                 << "There is no internet connection" << "There is no internet connection";
        QTest::newRow("not found") << std::function<void()>([] { throw NotFoundException("gone"); }) << "gone" << "gone";
        // The two columns differ here: the controller's own error text stays empty, while the
        // error handler still receives "bad".
        QTest::newRow("api: shown by the wrapper already") << std::function<void()>([] { throw ApiException("bad"); }) << "" << "bad";
        QTest::newRow("app") << std::function<void()>([] { throw AppException("odd"); }) << "odd" << "odd";
        // The handler below reads a message only from BaseException or TimeoutException. For "type
        // error" to arrive, the std::runtime_error must reach it as one of those, not as it was
        // thrown.
        QTest::newRow("anything else") << std::function<void()>([] { throw std::runtime_error("type error"); }) << "" << "type error";
    }

    void failureTable() {
        QFETCH(std::function<void()>, thrower);
        QFETCH(QString, shown);
        QFETCH(QString, handed);
        TestController controller;
        QString handedMessage;
        bool succeeded = false;
        // waitFor runs an event loop until the task ends, which lets the timer in failWith fire.
        // The locals captured by reference stay alive for all of that time.
        auto result = QCoro::waitFor(controller.callDataService<int>(
            failWith(thrower), [&](const int&) { succeeded = true; },
            [&](const std::exception& error) {
                // Both casts are tried, so the text is picked up whichever of the two types the
                // error has. If neither matches, handedMessage stays empty and the comparison
                // fails.
                if (auto* base = dynamic_cast<const BaseException*>(&error)) handedMessage = base->message();
                if (auto* timeout = dynamic_cast<const TimeoutException*>(&error)) handedMessage = timeout->message();
            }));
        QVERIFY(!result.has_value());
        QVERIFY(!succeeded);
        QCOMPARE(controller.errorMessage(), shown);
        QCOMPARE(handedMessage, handed);
        QVERIFY(controller.pageState() == PageState::DEFAULT);
    }

    void successAndLoadingState() {
        TestController controller;
        QSignalSpy states(&controller, &BaseController::pageStateChanged);
        int seen = 0;
        auto result = QCoro::waitFor(controller.callDataService<int>(succeedAfter(1, 7), [&](const int& v) { seen = v; }));
        QCOMPARE(result, std::optional<int>(7));
        QCOMPARE(seen, 7);
        // One change to LOADING and one back to DEFAULT; a third signal would mean a repeated or
        // extra state.
        QCOMPARE(states.count(), 2);
        QVERIFY(states.at(0).at(0).value<PageState>() == PageState::LOADING);
        QVERIFY(controller.pageState() == PageState::DEFAULT);
    }

    void failingSuccessHandlerIsAFailure() {
        TestController controller;
        bool errorHandled = false;
        // The request itself succeeds with 1, but the success handler throws. The call then has to
        // end like a failed request: no value, the error handler run and the handler's text
        // stored.
        auto result = QCoro::waitFor(controller.callDataService<int>(
            succeedAfter(1, 1), [](const int&) { throw AppException("handler broke"); },
            [&](const std::exception&) { errorHandled = true; }));
        QVERIFY(!result);
        QVERIFY(errorHandled);
        QCOMPARE(controller.errorMessage(), QStringLiteral("handler broke"));
    }

    void throwingErrorHandlerStaysInside() {
        TestController controller;
        bool settled = false;
        // Wrapping the call in a second coroutine shows that co_await returns normally: settled is
        // set only if the exception from the error handler does not escape. The lambda object is a
        // temporary, but it lives until the whole statement ends, after waitFor has returned, so
        // its captures stay valid.
        auto result = QCoro::waitFor([&]() -> QCoro::Task<std::optional<int>> {
            auto value = co_await controller.callDataService<int>(
                failWith([] { throw AppException("first"); }), {},
                [](const std::exception&) { throw std::runtime_error("handler broke"); });
            settled = true;
            co_return value;
        }());
        QVERIFY(settled);
        QVERIFY(!result);
        QCOMPARE(controller.errorMessage(), QStringLiteral("first"));
        QVERIFY(controller.pageState() == PageState::DEFAULT);
    }

    void viewBuiltAfterTheErrorShowsIt() {
        TestController controller;
        QCoro::waitFor(controller.callDataService<int>(
            failWith([] { throw NetworkException("There is no internet connection"); })));
        // The request has already failed by now, so the notice can come only from the view picking
        // up the stored error. The spy is attached before the view is built so that an immediate
        // notice is counted too.
        QSignalSpy bottom(&Notices::instance(), &Notices::bottomNotice);
        BaseView view(&controller);
        QTRY_COMPARE(bottom.count(), 1);
        QCOMPARE(bottom.at(0).at(0).toString(), QStringLiteral("There is no internet connection"));
    }

    void controllerGoneWhileRequestInFlight() {
        auto* controller = new TestController;
        bool touched = false;
        // The 30 ms sleep keeps the request suspended when the controller is deleted on the next
        // line. When it resumes, the task must still finish, with no value and without calling the
        // success handler.
        auto task = controller->callDataService<int>(succeedAfter(30, 1), [&](const int&) { touched = true; });
        delete controller;
        auto result = QCoro::waitFor(std::move(task));
        QVERIFY(!result);
        QVERIFY(!touched);
    }

    void bottomNoticeOncePerNewText() {
        TestController controller;
        BaseView view(&controller);
        QSignalSpy bottom(&Notices::instance(), &Notices::bottomNotice);
        controller.showErrorMessage("There is no internet connection");
        controller.showErrorMessage("There is no internet connection");
        QTRY_COMPARE(bottom.count(), 1);
        controller.showErrorMessage("Another");
        QTRY_COMPARE(bottom.count(), 2);
        // QTRY_COMPARE returns as soon as the count is 2, so this short wait gives a surplus
        // notice time to arrive before the count is checked again.
        QTest::qWait(20);
        QCOMPARE(bottom.count(), 2);
    }

    void loadingOverlayFollowsPageState() {
        TestController controller;
        BaseView view(&controller);
        view.resize(450, 600);
        view.show();
        QCOMPARE(view.findChild<Loading*>(), nullptr);  // nothing built for screens that never wait
        auto task = controller.callDataService<int>(succeedAfter(40, 1), [](const int&) {});
        // No event loop has run since the call, so the overlay must be created while the task runs
        // up to its first suspension.
        auto* loading = view.findChild<Loading*>();
        QVERIFY(loading);
        QVERIFY(loading->isVisible());
        QCOMPARE(loading->geometry(), view.rect());
        view.resize(300, 400);
        // The overlay has to follow a resize while the request is still waiting, since it covers
        // the view only as long as both rectangles match.
        QCOMPARE(loading->geometry(), view.rect());
        QCoro::waitFor(std::move(task));
        QVERIFY(!loading->isVisible());
    }

    void pagingController() {
        PagingController<int> paging;
        QVERIFY(paging.canFetch());
        paging.appendPage({1, 2});
        QCOMPARE(paging.pageNumber(), 2);
        QVERIFY(paging.isLastPageFor(1, 3));
        QVERIFY(!paging.isLastPageFor(0, 3));
        paging.appendLastPage({3});
        // The last page does not advance the number: it went from 1 to 2 with the first page and
        // stays there. canFetch() is false from here on until a refresh.
        QCOMPARE(paging.pageNumber(), 2);
        QVERIFY(!paging.canFetch());
        // Only the change of this value matters, not its amount, so the test compares for
        // inequality.
        const auto generation = paging.generation();
        paging.initRefresh();
        QVERIFY(paging.generation() != generation);
        QCOMPARE(paging.pageNumber(), 1);
        QVERIFY(paging.items().empty());
        QVERIFY(paging.canFetch());
        // Loading blocks fetching on its own, even right after a refresh when the last page has
        // not been reached.
        paging.setLoading(true);
        QVERIFY(!paging.canFetch());
    }

    void pagingViewLoadsAtThreeQuarters() {
        int loads = 0;
        auto* child = new QWidget;
        child->setFixedHeight(2200);
        PagingView view(child, [] {}, [&] { ++loads; });
        view.resize(300, 400);
        view.show();
        QScrollBar* bar = view.verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // With a child of 2200 and a viewport of 400 the maximum is 1800, which puts the
        // three-quarter mark at 1350. The range is 0 until the layout has run, hence the wait
        // above.
        const int maximum = bar->maximum();
        bar->setValue(int(maximum * 0.74));
        QTest::qWait(600);
        QCOMPARE(loads, 0);
        // int() cuts off the fraction, so the added 1 makes sure the position is past the mark.
        // The three moves follow each other without a pause and must end in a single load.
        bar->setValue(int(maximum * 0.75) + 1);
        bar->setValue(int(maximum * 0.80));
        bar->setValue(int(maximum * 0.85));
        QTest::qWait(300);
        QCOMPARE(loads, 0);  // debounced: 500 ms after the last notification
        QTRY_COMPARE_WITH_TIMEOUT(loads, 1, 1000);
        bar->setValue(int(maximum * 0.5));  // toward the start: nothing
        QTest::qWait(600);
        QCOMPARE(loads, 1);
    }

    // The member scrolls to the end while a page is still coming (that ask is dropped), then
    // the page is laid out and the extent changes under them.
    void pagingViewAsksAgainWhenTheExtentChangesAfterTheScroll_data() {
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<int>("windowGrowth");
        QTest::addColumn<int>("loads");
        // Taking the viewport as the full view height, the member stands at 1800. A page of 300
        // makes the maximum 2100 and the mark 1575, so 1800 still asks. A window of 700 lowers the
        // maximum to 1500 and the bar is clamped to it, the very end. A page of 2200 makes the
        // maximum 4000 and the mark 3000, so 1800 lies before it and nothing is asked.
        QTest::newRow("a short page: still in the last quarter") << 300 << 0 << 1;
        QTest::newRow("a taller window: the end comes to the member") << 0 << 300 << 1;
        QTest::newRow("a long page: back before three quarters") << 2200 << 0 << 0;
    }
    void pagingViewAsksAgainWhenTheExtentChangesAfterTheScroll() {
        QFETCH(int, pageHeight);
        QFETCH(int, windowGrowth);
        QFETCH(int, loads);
        PagingController<int> paging;
        int sent = 0;
        auto* child = new QWidget;
        child->setFixedHeight(2200);
        PagingView view(child, [] {}, [&] {
            // An ask that comes while a page is loading is dropped here and not remembered, so a
            // later count can come only from the view asking again.
            if (paging.canFetch()) {
                ++sent;
            }
        });
        view.resize(300, 400);
        view.show();
        QScrollBar* bar = view.verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        const int maximum = bar->maximum();

        paging.setLoading(true);
        bar->setValue(maximum);
        QTest::qWait(600);
        QCOMPARE(sent, 0);  // asked while the page was on its way

        // Loading ends before the sizes change, so an ask caused by the new extent is accepted.
        paging.setLoading(false);
        child->setFixedHeight(2200 + pageHeight);
        view.resize(300, 400 + windowGrowth);
        QTRY_VERIFY(bar->maximum() != maximum);
        // Where no load is expected, a retrying comparison would pass at once with 0. That row
        // therefore waits 600 ms, longer than the debounce, before the final check.
        if (loads > 0) {
            QTRY_COMPARE_WITH_TIMEOUT(sent, loads, 1500);
        } else {
            QTest::qWait(600);
        }
        QCOMPARE(sent, loads);
    }

    void pullToRefreshFiresOncePerFlick() {
        int refreshes = 0;
        auto* child = new QWidget;
        child->setFixedHeight(2200);
        PagingView view(child, [&] { ++refreshes; }, [] {});
        view.resize(300, 400);
        view.show();
        QCOMPARE(view.verticalScrollBar()->value(), 0);
        // A trackpad flick at the top: a burst of small wheel events.
        for (int i = 0; i < 12; ++i) {
            // The positive vertical deltas scroll toward the start, where the bar already stands
            // at 0. Twelve events 10 ms apart make a burst of about 120 ms, which has to count as
            // one pull.
            QWheelEvent wheel(QPointF(150, 200), view.mapToGlobal(QPointF(150, 200)), QPoint(0, 10),
                              QPoint(0, 15), Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
            QApplication::sendEvent(view.viewport(), &wheel);
            QTest::qWait(10);
        }
        QCOMPARE(refreshes, 0);  // debounced: after the flick
        QTRY_COMPARE_WITH_TIMEOUT(refreshes, 1, 1500);
        // A second refresh from the same burst would come late, so the count is checked again
        // after a further pause.
        QTest::qWait(700);
        QCOMPARE(refreshes, 1);
    }

    void hexColor_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("argb");
        // Six digits carry no alpha, so the result is filled up to fully opaque: 2d72cb becomes
        // FF2D72CB. In the rows marked invalid the last column is only a filler and is not
        // compared.
        QTest::newRow("six lower-case digits") << "#2d72cb" << true << 0xFF2D72CBu;
        QTest::newRow("eight digits keep alpha") << "802D72CB" << true << 0x802D72CBu;
        QTest::newRow("several hashes") << "##ff0000" << true << 0xFFFF0000u;
        QTest::newRow("not hexadecimal") << "#zzzzzz" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
    }

    void hexColor() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint32, argb);
        const auto color = HexColor::parse(text);
        QCOMPARE(color.has_value(), valid);
        if (valid) QCOMPARE(color->rgba(), argb);
    }
};

QTEST_MAIN(ControllerBaseTest)
#include "controller_base_test.moc"
