// The start-up word about XWayland: logged at every start, and where Qt's Wayland plugin is
// missing, a notice the member sees once, on the window's first showing.
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include "app/xwayland_notice.h"
#include "platform/notices.h"
#include "platform/storage_box.h"

using namespace tandrel;
using Verdict = XwaylandFallback::Verdict;

// The data table below carries the verdict through Qt's meta-type system, so the enum is declared
// to it. The macro must stand at global scope, which is why the name is written out in full
// despite the using lines.
Q_DECLARE_METATYPE(tandrel::XwaylandFallback::Verdict)

namespace {

// A missing key and a value that is not a boolean both count as "not shown", so this may be asked
// before anything was written.
bool shownKept(const StorageBox& box) {
    const auto shown = box.read(XwaylandNotice::kShownKey);
    return shown && shown->is_boolean() && shown->get<bool>();
}

// Call this before start(), once for each start: ignoreMessage also fails the test when the
// message never comes. Native sets up no expectation.
void expectLog(Verdict verdict) {
    const QRegularExpression xwayland(QStringLiteral("XWayland"));
    if (verdict == Verdict::PluginMissing) {
        QTest::ignoreMessage(QtWarningMsg, xwayland);
    } else if (verdict == Verdict::PlatformChosen) {
        QTest::ignoreMessage(QtInfoMsg, xwayland);
    }
}

}  // namespace

class XwaylandNoticeTest : public QObject {
    Q_OBJECT
private slots:
    void noticeWaitsForTheWindowAndComesOnce_data() {
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("seenBefore");
        QTest::addColumn<int>("atStart");
        QTest::addColumn<int>("afterShow");
        QTest::newRow("missing, window shown") << Verdict::PluginMissing << true << false << 1 << 1;
        QTest::newRow("missing, started hidden") << Verdict::PluginMissing << false << false << 0 << 1;
        QTest::newRow("missing, seen before") << Verdict::PluginMissing << true << true << 0 << 0;
        QTest::newRow("missing, hidden, seen before") << Verdict::PluginMissing << false << true << 0 << 0;
        QTest::newRow("platform chosen") << Verdict::PlatformChosen << true << false << 0 << 0;
        QTest::newRow("platform chosen, hidden") << Verdict::PlatformChosen << false << false << 0 << 0;
        QTest::newRow("native") << Verdict::Native << false << false << 0 << 0;
    }

    void noticeWaitsForTheWindowAndComesOnce() {
        QFETCH(Verdict, verdict);
        QFETCH(bool, visible);
        QFETCH(bool, seenBefore);
        QFETCH(int, atStart);
        QFETCH(int, afterShow);
        QTemporaryDir dir;
        StorageBox box("Tandrel.prod", dir.path());
        box.load();
        if (seenBefore) {
            box.write(XwaylandNotice::kShownKey, true);
        }
        QWidget window;
        if (visible) {
            window.show();
        }
        // Notices is one instance for the whole process, so a spy made here counts this row's
        // notices alone.
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        expectLog(verdict);
        XwaylandNotice::start(&window, box, verdict);
        QCOMPARE(notices.size(), atStart);
        // The second show proves that the notice is not repeated. For "missing, started hidden"
        // the count goes from 0 after start to 1 here and stays there.
        window.show();
        window.hide();
        window.show();
        QCOMPARE(notices.size(), afterShow);
        if (afterShow > 0) {
            QVERIFY(notices.first().at(1).toString().contains(XwaylandFallback::pluginPackage()));
        }
        // The flag may only be set by the seed above or by a notice that was really shown. The
        // "platform chosen" rows expect false.
        QCOMPARE(shownKept(box), seenBefore || afterShow > 0);
    }

    void seenNoticeStaysSeenAfterARestart() {
        QTemporaryDir dir;
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        for (int start = 0; start < 2; ++start) {
            // A new box over the same folder stands for a restart. The spy lives outside the loop,
            // so the final count of 1 spans both starts, while the warning is expected in each.
            StorageBox box("Tandrel.prod", dir.path());
            box.load();
            QWidget window;
            window.show();
            expectLog(Verdict::PluginMissing);
            XwaylandNotice::start(&window, box, Verdict::PluginMissing);
            // Written out before the box goes away, so that the next round's load() finds the
            // flag.
            QVERIFY(box.flush());
        }
        QCOMPARE(notices.size(), 1);
    }

    void windowGoneBeforeShowingIsNoFault() {
        QTemporaryDir dir;
        StorageBox box("Tandrel.prod", dir.path());
        box.load();
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        {
            // The inner scope destroys the window before it was ever shown, while the box lives
            // on.
            QWidget window;
            expectLog(Verdict::PluginMissing);
            XwaylandNotice::start(&window, box, Verdict::PluginMissing);
        }
        QCoreApplication::processEvents();
        QCOMPARE(notices.size(), 0);
        QVERIFY(!shownKept(box));
    }
};

QTEST_MAIN(XwaylandNoticeTest)
#include "xwayland_notice_test.moc"
