// Scrolling capture where the desktop does not allow it: every way in (the bus and the command
// line through the instant capture, the tab's type) tells why; its shortcut starts unbound and
// its height limit is kept in the box.
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include "app/core/shortcuts/shortcut_settings.h"
#include "app/data/data_layer.h"
#include "app/data/local/scroll_capture_settings.h"
#include "app/instant/instant_capture.h"
#include "app/modules/main/widget/capture_button.h"
#include "app_session.h"
#include "platform/capture/screen_capture.h"
#include "platform/notices.h"
#include "platform/router.h"
#include "platform/storage_box.h"

using namespace tandrel;
using tandrel::test::AppSession;

// Checks each way to a scrolling capture against the same text,
// ScreenCapture::scrollUnavailableReason(), so the command line, the notice and the tab cannot
// drift apart unnoticed.
class ScrollCaptureEntryTest : public QObject {
    Q_OBJECT

  private:
    // Held by pointer so that cleanup() can end one test's session before init() makes the next;
    // each data row gets its own as well.
    std::unique_ptr<AppSession> session_;

  private slots:
    void init() {
        session_ = std::make_unique<AppSession>();
        // The router is one object for the whole process, so its state would otherwise carry over
        // from the test before.
        Router::instance().reset();
        Router::instance().setRoutes({{"/signin", {}, {}}, {"/main", {}, {}}});
    }

    // Runs after a failed test too, so the next one starts from a clean router and no session.
    void cleanup() {
        Router::instance().reset();
        session_.reset();
    }

    void refusedWithItsReasonOffX11() {
        // This test runs on the offscreen platform: no program's window can be scrolled.
        const QString reason = ScreenCapture::scrollUnavailableReason();
        QVERIFY(reason.contains(QStringLiteral("X11")));
        Router::instance().offAllNamed("/main");
        QWidget window;
        InstantCapture instant(&window);
        // Attached before the request, since a spy records only what is emitted after it was made.
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        InstantRequest request;
        request.action = InstantRequest::Action::Capture;
        request.target = CaptureMode::Scroll;
        // The answer the command line prints before it exits with 1.
        QCOMPARE(instant.submit(request), reason);
        QCOMPARE(notices.size(), 1);
        // A refused request must not leave the capture marked as busy.
        QVERIFY(!findDataLayer<ScreenCapture>("ScreenCapture")->isBusy());
    }

    void theTabsTypeSaysWhy() {
        CaptureButton button;
        // findText() gives -1 when no entry has this text.
        const int scrolling = button.findText(QStringLiteral("Scrolling"));
        QVERIFY(scrolling >= 0);
        const QString reason = ScreenCapture::scrollUnavailableReason();
        // The enabled flag of a single entry sits on its model item, so the test depends on the
        // combo box using a QStandardItemModel.
        auto* items = qobject_cast<QStandardItemModel*>(button.model());
        QVERIFY(items);
        QVERIFY(!items->item(scrolling)->isEnabled());
        QCOMPARE(button.itemData(scrolling, Qt::ToolTipRole).toString(), reason);
        QCOMPARE(button.itemData(scrolling, Qt::AccessibleDescriptionRole).toString(), reason);
        // The other types stay available.
        QVERIFY(items->item(0)->isEnabled());
    }

    void theShortcutStartsUnbound() {
        const ShortcutSettings::Action* action = ShortcutSettings::action("captureScroll");
        QVERIFY(action);
        QVERIFY(action->defaults.isEmpty());
        QCOMPARE(action->request.target, CaptureMode::Scroll);
        QCOMPARE(action->command, QStringLiteral("capture scroll"));
        // Nothing was stored in this fresh session, so the empty default has to come through the
        // box as no keys.
        QVERIFY(ShortcutSettings(StorageBox::open()).keys("captureScroll").isEmpty());
        // "scroll" is a target for captures only: as a record target it gives no value.
        QCOMPARE(InstantRequest::captureTarget("scroll"), std::optional(CaptureMode::Scroll));
        QVERIFY(!InstantRequest::recordTarget("scroll"));
    }

    // A stored value that is not a number in range falls back to 20000; it is not moved to the
    // nearest limit. So 10 gives 20000, while setMaxHeight(3) below gives the minimum.
    void heightLimit_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("nothing stored") << QByteArray() << 20000;
        QTest::newRow("a limit") << QByteArray(R"({"maxHeight": 5000})") << 5000;
        QTest::newRow("text") << QByteArray(R"({"maxHeight": "5000"})") << 20000;
        QTest::newRow("too small") << QByteArray(R"({"maxHeight": 10})") << 20000;
        // This number does not fit in a 32-bit int, so it must be checked before it is narrowed.
        QTest::newRow("too large") << QByteArray(R"({"maxHeight": 99999999999})") << 20000;
        QTest::newRow("not an object") << QByteArray("[1]") << 20000;
    }

    void heightLimit() {
        QFETCH(QByteArray, stored);
        QFETCH(int, expected);
        StorageBox& box = StorageBox::open();
        // Empty text is not valid JSON, so this row leaves the box without the key.
        if (!stored.isEmpty()) {
            box.write(ScrollCaptureSettings::kBoxKey, Json::parse(stored.toStdString()));
        }
        QCOMPARE(ScrollCaptureSettings(box).maxHeight(), expected);
        // The setter raises a value that is too low to kMinMaxHeight. A new settings object is
        // made for each call, so what is read back has gone through the box.
        ScrollCaptureSettings(box).setMaxHeight(3);
        QCOMPARE(ScrollCaptureSettings(box).maxHeight(), ScrollCaptureSettings::kMinMaxHeight);
        ScrollCaptureSettings(box).setMaxHeight(40000);
        QCOMPARE(ScrollCaptureSettings(box).maxHeight(), 40000);
    }
};

QTEST_MAIN(ScrollCaptureEntryTest)
#include "scroll_capture_entry_test.moc"
