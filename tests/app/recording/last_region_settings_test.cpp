// The last recorded area in the storage box: one per monitor layout, read back by a box of its
// own; an entry that cannot be read counts as none and costs nothing else.
#include <QTemporaryDir>
#include <QtTest>

#include "app/data/local/last_region_settings.h"
#include "platform/storage_box.h"

using namespace tandrel;

// Each case makes its own temporary directory and box, so an area saved in one case cannot satisfy
// a check in another.
class LastRegionSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void keepsOneAreaPerLayout() {
        QTemporaryDir dir;
        StorageBox box(QStringLiteral("Tandrel.test"), dir.path());
        const QString one = LastRegionSettings::layoutKey({QRect(0, 0, 1920, 1080)});
        // The second monitor starts at x = 1920, where the first one ends; its presence alone has
        // to change the key.
        const QString two =
            LastRegionSettings::layoutKey({QRect(0, 0, 1920, 1080), QRect(1920, 0, 2560, 1440)});
        QVERIFY(one != two);
        LastRegionSettings settings(box);
        QCOMPARE(settings.area(one), std::nullopt);
        settings.save(one, QRect(10, 20, 300, 200));
        settings.save(two, QRect(2000, 40, 640, 480));
        // A second save under the same key replaces the first, so 12,22 320x240 is expected below
        // and not 10,20 300x200.
        settings.save(one, QRect(12, 22, 320, 240));
        // Flushed before the second box loads the same directory, otherwise it could read the
        // state from before the saves.
        QVERIFY(box.flush());

        StorageBox reopened(QStringLiteral("Tandrel.test"), dir.path());
        reopened.load();
        QCOMPARE(LastRegionSettings(reopened).area(one), std::optional<QRect>(QRect(12, 22, 320, 240)));
        QCOMPARE(LastRegionSettings(reopened).area(two), std::optional<QRect>(QRect(2000, 40, 640, 480)));
    }

    void dropsTheOldestLayout() {
        QTemporaryDir dir;
        StorageBox box(QStringLiteral("Tandrel.test"), dir.path());
        LastRegionSettings settings(box);
        // The bound is inclusive, so this saves one layout more than the limit. The widths 1000,
        // 1001 and so on make the keys differ, and 1000 is the oldest.
        for (int i = 0; i <= LastRegionSettings::kMaxLayouts; ++i) {
            settings.save(LastRegionSettings::layoutKey({QRect(0, 0, 1000 + i, 800)}),
                          QRect(0, 0, 100, 100));
        }
        QCOMPARE(settings.area(LastRegionSettings::layoutKey({QRect(0, 0, 1000, 800)})), std::nullopt);
        // The second oldest must survive: one layout too many costs one entry, not the whole list.
        QVERIFY(settings.area(LastRegionSettings::layoutKey({QRect(0, 0, 1001, 800)})));
    }

    void unreadableEntriesCountAsNone_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not an object") << R"("1,2,3,4")";
        QTest::newRow("not a list") << R"({"L": "10,10,100,100"})";
        QTest::newRow("three numbers") << R"({"L": [10, 10, 100]})";
        QTest::newRow("a text among them") << R"({"L": [10, "10", 100, 100]})";
        QTest::newRow("a fraction") << R"({"L": [10.5, 10, 100, 100]})";
        QTest::newRow("no width") << R"({"L": [10, 10, 0, 100]})";
        // A JSON number is not bound to the range of int, and converting 1e300 to int is undefined
        // in C++, so the range has to be checked before the conversion. The next row, 99999999999,
        // also exceeds the largest 32-bit int, 2147483647.
        QTest::newRow("a huge number") << R"({"L": [10, 10, 1e300, 100]})";
        QTest::newRow("beyond any screen") << R"({"L": [10, 10, 99999999999, 100]})";
    }
    void unreadableEntriesCountAsNone() {
        QFETCH(QString, stored);
        QTemporaryDir dir;
        StorageBox box(QStringLiteral("Tandrel.test"), dir.path());
        // Written straight into the box under the settings' own key, because save() takes a QRect
        // and could not produce these values.
        box.write(QString::fromLatin1(LastRegionSettings::kBoxKey),
                  Json::parse(stored.toStdString()));
        LastRegionSettings settings(box);
        QCOMPARE(settings.area(QStringLiteral("L")), std::nullopt);
        // A new area replaces what could not be read.
        settings.save(QStringLiteral("L"), QRect(1, 2, 30, 40));
        QCOMPARE(settings.area(QStringLiteral("L")), std::optional<QRect>(QRect(1, 2, 30, 40)));
    }
};

// QRect belongs to QtCore, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(LastRegionSettingsTest)
#include "last_region_settings_test.moc"
