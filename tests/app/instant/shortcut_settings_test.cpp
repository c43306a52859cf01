/*
 * Checks how chosen shortcuts are read from and written to a storage box, without any grab or
 * window. A table of stored JSON texts shows which contents count as a choice and which fall back
 * to the defaults. A second test then writes changes, reads them through a second box over the
 * same folder, and resets and erases them. The settings object has to follow its box at each call,
 * since the box is erased under it.
 */
#include <QtTest>

#include "app/core/shortcuts/shortcut_settings.h"
#include "platform/storage_box.h"

using tandrel::Json;
using tandrel::ShortcutSettings;
using tandrel::StorageBox;

class ShortcutSettingsTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;

  private slots:
    // What the box holds (from an older run, or written by hand) and what that gives.
    void readsWhatTheBoxHolds_data() {
        // The other two columns are the keys expected for captureRegion and captureScreen; a row
        // that stores one of them shows that the other keeps its default.
        QTest::addColumn<QString>("stored");  // JSON of the "shortcuts" value, or "" for none
        QTest::addColumn<QKeySequence>("region");
        QTest::addColumn<QKeySequence>("screen");
        const QKeySequence print(Qt::Key_Print);
        const QKeySequence shiftPrint(Qt::SHIFT | Qt::Key_Print);
        QTest::newRow("nothing stored: the defaults") << "" << print << shiftPrint;
        QTest::newRow("a chosen one") << R"({"captureRegion":"Ctrl+Alt+P"})"
                                      << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P) << shiftPrint;
        // An empty text is a choice, no keys, and differs from an absent entry, which gives the
        // default.
        QTest::newRow("turned off") << R"({"captureScreen":""})" << print << QKeySequence();
        // A QKeySequence can hold several chords, separated by commas; from "Ctrl+A, Ctrl+B" just
        // Ctrl+A is kept.
        QTest::newRow("only the first chord counts")
            << R"({"captureRegion":"Ctrl+A, Ctrl+B"})" << QKeySequence(Qt::CTRL | Qt::Key_A) << shiftPrint;
        QTest::newRow("not a text: the default") << R"({"captureRegion":5})" << print << shiftPrint;
        QTest::newRow("not a key: the default") << R"({"captureRegion":"Ctrl+Nokey"})" << print << shiftPrint;
        QTest::newRow("not an object: the defaults") << R"(["Print"])" << print << shiftPrint;
    }

    void readsWhatTheBoxHolds() {
        QFETCH(QString, stored);
        QFETCH(QKeySequence, region);
        QFETCH(QKeySequence, screen);
        StorageBox box(QStringLiteral("shortcuts"), dir_.path());
        if (!stored.isEmpty()) {
            box.write(QStringLiteral("shortcuts"), Json::parse(stored.toStdString()));
        }
        const ShortcutSettings settings(box);
        QCOMPARE(settings.keys("captureRegion"), region);
        QCOMPARE(settings.keys("captureScreen"), screen);
        // all() has an entry for each action, whatever the box holds.
        QCOMPARE(settings.all().size(), ShortcutSettings::actions().size());
    }

    void changesAreKeptAndResetAndSignOutRestoreDefaults() {
        StorageBox box(QStringLiteral("shortcuts-changes"), dir_.path());
        ShortcutSettings settings(box);
        settings.setKeys("captureWindow", QKeySequence(Qt::META | Qt::Key_W));
        settings.setKeys("toggleRecording", QKeySequence());
        // The second box below reads what is on disk, so the changes must be written out first.
        QVERIFY(box.flush());

        StorageBox reopened(QStringLiteral("shortcuts-changes"), dir_.path());
        reopened.load();
        ShortcutSettings again(reopened);
        QCOMPARE(again.keys("captureWindow"), QKeySequence(Qt::META | Qt::Key_W));
        QCOMPARE(again.keys("toggleRecording"), QKeySequence());
        again.reset("captureWindow");
        // Reset touches the named action alone: toggleRecording stays off.
        QCOMPARE(again.keys("captureWindow"), QKeySequence(Qt::ALT | Qt::Key_Print));
        QCOMPARE(again.keys("toggleRecording"), QKeySequence());
        reopened.erase();
        // The same settings object gives the default again after the erase, so it does not hold on
        // to the old keys.
        QCOMPARE(again.keys("toggleRecording"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
        // An unknown action is nobody's.
        again.setKeys("format-disk", QKeySequence(Qt::Key_F1));
        // The box was emptied just before, so a value here could come only from the unknown
        // action.
        QVERIFY(!reopened.read(QStringLiteral("shortcuts")).has_value());
    }
};

// Key sequences need no display, so a plain core application is enough.
QTEST_GUILESS_MAIN(ShortcutSettingsTest)
#include "shortcut_settings_test.moc"
