/*
 * Exercises what surrounds the pages at start-up: the configuration, the choice of first route,
 * connectivity reports, the notice overlay, sub-window arguments, window placement and the rule
 * for allowed origins. BuildConfig, Connectivity, Notices and AppConstanst::size are shared by the
 * whole process, so a test that changes one of them can affect the tests after it. Connectivity
 * changes travel through ConnectivityNotifier to Notices, and NoticeOverlay draws them as cards in
 * its window. The window tests need a platform that draws a frame around windows.
 */
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include "app/connectivity_notifier.h"
#include "app/core/utils/sub_window_arguments.h"
#include "app/core/values/app_constanst.h"
#include "app/my_app.h"
#include "app/window_ready_sequence.h"
#include "flavors/build_config.h"
#include "flavors/settings.h"
#include "platform/connectivity.h"
#include "platform/notice_overlay.h"
#include "platform/notices.h"
#include "platform/storage_box.h"

using namespace tandrel;

// Lets the enum be stored in a QVariant, which the data table needs for its column and QFETCH for
// reading it back. The macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(tandrel::ConnectivityResult)

class ShellTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { BuildConfig::instantiate(EnvConfig::fromSettings()); }

    void buildConfigKeepsTheFirstConfiguration() {
        // The configuration was already set in initTestCase, so this second call must return the
        // existing one and ignore the changed name.
        EnvConfig other = EnvConfig::fromSettings();
        other.appName = "Other";
        QCOMPARE(BuildConfig::instantiate(other).config().appName, QStringLiteral("Tandrel"));
        QCOMPARE(toString(BuildConfig::instance().environment()), QStringLiteral("Environment.PRODUCTION"));
        QVERIFY(BuildConfig::instance().config().baseUrl.endsWith("//api/"));
    }

    void initialRoute_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("route");
        QTest::newRow("absent") << QString() << "/signin";
        QTest::newRow("no auth") << "INITIALPAGE.NO_AUTH" << "/signin";
        QTest::newRow("select workspace") << "INITIALPAGE.SELECT_WORKSPACE" << "/select-workspace";
        QTest::newRow("authorized") << "INITIALPAGE.AUTHORIZED" << "/main";
        // The value is matched with its prefix: a bare "AUTHORIZED" is unknown and leads to the
        // sign-in page, just like a missing entry.
        QTest::newRow("anything else") << "AUTHORIZED" << "/signin";
    }

    void initialRoute() {
        QFETCH(QString, stored);
        QFETCH(QString, route);
        QTemporaryDir dir;
        StorageBox box("Tandrel.prod", dir.path());
        box.load();
        // A null string means that the key is not written at all, which is how the "absent" row
        // differs from one with a stored value.
        if (!stored.isNull()) box.write("initialPage", stored.toStdString());
        QCOMPARE(MyApp::initialRoute(box), route);
    }

    void firstConnectivityStateIsReported_data() {
        QTest::addColumn<ConnectivityResult>("atStart");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("started offline") << ConnectivityResult::none << QStringList{"No internet connection"};
        QTest::newRow("started online") << ConnectivityResult::wifi << QStringList{};
    }
    void firstConnectivityStateIsReported() {
        QFETCH(ConnectivityResult, atStart);
        QFETCH(QStringList, notices);
        Connectivity::instance().setOverride(atStart);
        // A failing QCOMPARE returns from the function at once. The guard still removes the
        // override then, so the shared Connectivity does not carry it into later tests.
        const auto restore = qScopeGuard([] { Connectivity::instance().setOverride(std::nullopt); });
        QSignalSpy shown(&Notices::instance(), &Notices::topNotice);
        ConnectivityNotifier notifier;
        notifier.watch(Connectivity::instance());
        QStringList titles;
        // The titles are collected without running the event loop, so the first state has to be
        // reported during watch() itself.
        for (const auto& notice : shown) titles << notice.at(0).toString();
        QCOMPARE(titles, notices);
        // A later change is still followed.
        Connectivity::instance().setOverride(atStart == ConnectivityResult::none ? ConnectivityResult::ethernet
                                                                                 : ConnectivityResult::none);
        // The switch to the opposite state adds exactly one notice: offline at start gives 1 + 1 =
        // 2, online at start gives 0 + 1 = 1.
        QTRY_COMPARE(shown.count(), notices.size() + 1);
    }

    void noticesShowServiceTextAsPlainText() {
        QWidget window;
        window.resize(450, 600);
        // The window is passed as parent and owns the overlay, which is why nothing deletes it
        // here.
        new NoticeOverlay(&window);
        window.show();
        // The text holds markup that a label left to detect its format could render as rich text,
        // including a link and an image. Each visible label must therefore be set to plain text
        // explicitly.
        const QString text = QStringLiteral("<b>Quota</b> <a href=\"https://x.test\">exceeded</a> <img src=\"x\">");
        Notices::instance().show(QStringLiteral("<i>Error</i>"), text, Notices::kRed);
        Notices::instance().showBottom(text);
        int checked = 0;
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (label->isVisible()) {
                QCOMPARE(label->textFormat(), Qt::PlainText);
                ++checked;
            }
        }
        QCOMPARE(checked, 3);  // title, message and the bottom notice
    }

    void connectivityNotices() {
        // The notifier is fed by hand, without watch(), so the order of states is fully
        // controlled. Of the five calls only the first none and the ethernet give a notice. The
        // vpn between them must not use up the return to online, or the second notice would be
        // missing.
        ConnectivityNotifier notifier;
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        notifier.handle(ConnectivityResult::wifi);  // start-up: already online, nothing
        notifier.handle(ConnectivityResult::none);
        notifier.handle(ConnectivityResult::none);  // twice in a row: told once
        notifier.handle(ConnectivityResult::vpn);   // says nothing
        notifier.handle(ConnectivityResult::ethernet);
        QCOMPARE(notices.count(), 2);
        QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("No internet connection"));
        QCOMPARE(notices.at(0).at(2).value<QColor>(), Notices::kRed);
        QCOMPARE(notices.at(1).at(0).toString(), QStringLiteral("You are back online"));
        QCOMPARE(notices.at(1).at(2).value<QColor>().rgba(), 0xFF4CAF50u);
    }

    void noticeOverlayShowsBothNotices() {
        QWidget window;
        window.resize(450, 600);
        new NoticeOverlay(&window);
        window.show();
        // The search is repeated on each call, because cards are created only as notices arrive
        // and an earlier list would be out of date.
        const auto cards = [&] { return window.findChildren<QWidget*>(QStringLiteral("noticeCard")); };
        QVERIFY(cards().isEmpty());  // built on the first notice
        // Returns the card and not the label, so that the test can compare positions and tell
        // whether two notices used the same card. The result is null if no visible card carries
        // the text.
        const auto visibleText = [&](const QString& text) -> QWidget* {
            for (QWidget* card : cards()) {
                for (QLabel* label : card->findChildren<QLabel*>()) {
                    if (card->isVisible() && label->isVisible() && label->text() == text) {
                        return card;
                    }
                }
            }
            return nullptr;
        };

        Notices::instance().show(QStringLiteral("No internet connection"), QString(), Notices::kRed);
        QWidget* top = visibleText(QStringLiteral("No internet connection"));
        QVERIFY(top);
        // The top card must begin in the upper half and the bottom card in the lower half; for a
        // height of 600 the border is 300. Both must lie completely inside the window.
        QVERIFY(top->geometry().top() < window.height() / 2);
        QVERIFY(window.rect().contains(top->geometry()));

        Notices::instance().showBottom(QStringLiteral("Upload failed"));
        QWidget* bottom = visibleText(QStringLiteral("Upload failed"));
        QVERIFY(bottom);
        QVERIFY(bottom != top);
        QVERIFY(bottom->geometry().top() > window.height() / 2);
        QVERIFY(window.rect().contains(bottom->geometry()));
        QCOMPARE(cards().size(), 2);

        Notices::instance().show(QStringLiteral("You are back online"), QString(), Notices::kGreen);
        QCOMPARE(visibleText(QStringLiteral("You are back online")), top);  // one top card, replaced
        QCOMPARE(cards().size(), 2);
    }

    void subWindowArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("subWindow");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("json");
        QTest::newRow("no arguments") << QStringList() << false << qint64(0) << "{}";
        QTest::newRow("other first argument") << QStringList{"--verbose"} << false << qint64(0) << "{}";
        // The arguments are a fixed marker, the window id and a JSON text. An empty or broken text
        // still gives a sub-window with its id, only with an empty object as its arguments.
        QTest::newRow("empty launch text") << QStringList{"multi_window", "3", ""} << true << qint64(3) << "{}";
        QTest::newRow("capture") << QStringList{"multi_window", "2", R"({"imagePath":"/tmp/a.png","type":"CAPTURE"})"}
                                 << true << qint64(2) << R"({"imagePath":"/tmp/a.png","type":"CAPTURE"})";
        QTest::newRow("broken json") << QStringList{"multi_window", "4", "{"} << true << qint64(4) << "{}";
    }

    void subWindowArguments() {
        QFETCH(QStringList, args);
        QFETCH(bool, subWindow);
        QFETCH(qint64, id);
        QFETCH(QString, json);
        QCOMPARE(SubWindowArguments::isSubWindow(args), subWindow);
        // Without the marker there is nothing to parse, so the id and JSON columns of those rows
        // are not used.
        if (!subWindow) return;
        const auto parsed = SubWindowArguments::parse(args);
        QCOMPARE(parsed.windowId, id);
        // The comparison is on text, so the JSON in the table has to be spelled just as dump()
        // writes it, without spaces and with the keys in the same order.
        QCOMPARE(QString::fromStdString(parsed.arguments.dump()), json);
    }

    void windowReadySequence() {
        QWidget window;
        WindowReadySequence sequence(&window);
        QSignalSpy measured(&sequence, &WindowReadySequence::measured);
        QSignalSpy finished(&sequence, &WindowReadySequence::finished);
        QElapsedTimer clock;
        clock.start();
        sequence.start();
        QVERIFY(finished.wait(2000));
        QCOMPARE(measured.count(), 1);
        // The sequence includes at least two step delays, so finishing earlier would mean that a
        // step did not wait.
        QVERIFY(clock.elapsed() >= 2 * WindowReadySequence::stepDelayMs());
        QVERIFY(!AppConstanst::size.isEmpty());
        // Equal minimum and maximum sizes fix the window at 450 by 600, so the user can't resize
        // it.
        QCOMPARE(window.minimumSize(), QSize(450, 600));
        QCOMPARE(window.maximumSize(), QSize(450, 600));
        // What the window system made of it: the native window's size, and the whole frame,
        // border included, in the top-right corner of the usable area.
        QVERIFY(window.windowHandle());
        // The window system may apply size and position later than the call that asks for them, so
        // these checks retry.
        QTRY_COMPARE(window.windowHandle()->geometry().size(), QSize(450, 600));
        const QRect area = window.screen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        // Without a border the frame and the content would be the same rectangle, and the corner
        // check below could not tell whether the border was taken into account.
        QVERIFY2(frame.width() > 450, "the test platform draws no frame");
        QTRY_COMPARE(window.frameGeometry().topRight(), area.topRight());
        QVERIFY(area.contains(window.frameGeometry()));
    }

    // Started in the tray: sized, placed and measured like a shown window, yet never shown.
    void windowReadySequenceHidden() {
        QWidget window;
        WindowReadySequence sequence(&window);
        QSignalSpy finished(&sequence, &WindowReadySequence::finished);
        // The size is static and may still hold the value from the test before. Clearing it proves
        // that the hidden run measures the screen itself.
        AppConstanst::size = QSize();
        sequence.start(/*hidden=*/true);
        QVERIFY(!window.isVisible());
        QVERIFY(finished.wait(2000));
        // Checked both right after start() and after the end, since a later step of the sequence
        // could also show the window.
        QVERIFY(!window.isVisible());
        QCOMPARE(AppConstanst::size, window.screen()->availableSize());
        QCOMPARE(window.minimumSize(), QSize(450, 600));
        QCOMPARE(window.maximumSize(), QSize(450, 600));
    }

    void locales() { QCOMPARE(MyApp::getSupportedLocal(), (QStringList{"en", "ms", "cn"})); }

    void originMustBeSecureUnlessLoopback_data() {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://api.tandrel.com" << true;
        QTest::newRow("http loopback") << "http://127.0.0.1:8787" << true;
        QTest::newRow("http localhost") << "http://localhost:8787" << true;
        QTest::newRow("http remote") << "http://api.tandrel.com" << false;
        // The loopback address excuses only plain http; another scheme is refused even there.
        QTest::newRow("other scheme") << "ftp://127.0.0.1" << false;
        QTest::newRow("garbage") << "not a url" << false;
    }

    void originMustBeSecureUnlessLoopback() {
        QFETCH(QString, origin);
        QFETCH(bool, allowed);
        QCOMPARE(Settings::isAllowedOrigin(origin), allowed);
    }
};

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
