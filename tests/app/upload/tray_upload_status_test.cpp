// The tray tells how the upload queues are doing: a tooltip while they work, a badge while a
// record has failed.
#include <QSystemTrayIcon>
#include <QtTest>

#include "app/core/utils/upload_activity.h"
#include "app/tray_upload_status.h"

using namespace tandrel;

// Lets Counts values be stored in the data table's columns and fetched back by QFETCH.
Q_DECLARE_METATYPE(tandrel::UploadActivity::Counts)

namespace {

UploadActivity::Counts counts(int total, int done, int percent, bool working, int failed) {
    UploadActivity::Counts c;
    c.total = total;
    c.done = done;
    c.percent = percent;
    c.working = working;
    c.failed = failed;
    return c;
}

QIcon plainIcon() {
    QPixmap pixmap(64, 64);
    // One flat colour, so a pixel of another colour can only come from the badge.
    pixmap.fill(Qt::blue);
    return QIcon(pixmap);
}

}  // namespace

class TrayUploadStatusTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest runs this after every row, and the test also calls it by hand. UploadActivity is one
    // instance for the process, so counts left under a key would reach the next row.
    void cleanup() {
        for (const char* key : {"UPLOAD", "CAPTURE", "RECORD"}) {
            UploadActivity::instance().forget(QString::fromLatin1(key));
        }
    }

    void tooltipFollowsTheQueues_data() {
        QTest::addColumn<UploadActivity::Counts>("upload");
        QTest::addColumn<UploadActivity::Counts>("capture");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("badge");
        // The tooltip names the record under way, not those finished: 2 done of 7 reads as 3 of 7.
        QTest::newRow("one tab working")
            << counts(7, 2, 42, true, 0) << counts(0, 0, 0, false, 0)
            << QStringLiteral("Uploading 3 of 7 \u2014 42 %") << false;
        // Totals and done counts are added up: 4 + 3 = 7 records, 1 + 3 = 4 done, so the fifth is
        // under way. The 10 % is that of the working tab; the idle tab's 0 does not pull it down.
        QTest::newRow("two tabs summed")
            << counts(4, 1, 10, true, 0) << counts(3, 3, 0, false, 0)
            << QStringLiteral("Uploading 5 of 7 \u2014 10 %") << false;
        QTest::newRow("idle") << counts(3, 3, 0, false, 0) << counts(0, 0, 0, false, 0) << QString()
                              << false;
        QTest::newRow("failed record, others working")
            << counts(2, 0, 5, true, 1) << counts(0, 0, 0, false, 0)
            << QStringLiteral("Uploading 1 of 2 \u2014 5 %") << true;
        // The badge does not depend on work going on: a failure shows it even while the tooltip is
        // empty.
        QTest::newRow("failed, idle") << counts(0, 0, 0, false, 0) << counts(1, 1, 0, false, 2)
                                      << QString() << true;
    }
    void tooltipFollowsTheQueues() {
        QFETCH(UploadActivity::Counts, upload);
        QFETCH(UploadActivity::Counts, capture);
        QFETCH(QString, tooltip);
        QFETCH(bool, badge);
        QSystemTrayIcon tray;
        const QIcon icon = plainIcon();
        tray.setIcon(icon);
        // Made before anything is reported, so tooltip and badge have to follow from the two
        // reports below.
        new TrayUploadStatus(&tray, icon);
        UploadActivity::instance().report("UPLOAD", upload);
        UploadActivity::instance().report("CAPTURE", capture);
        QCOMPARE(tray.toolTip(), tooltip);
        const QImage shown = tray.icon().pixmap(64, 64).toImage();
        // The badge sits in the lower right corner; the rest of the icon stays as it was.
        QCOMPARE(shown.pixelColor(58, 58) != QColor(Qt::blue), badge);
        QCOMPARE(shown.pixelColor(10, 10), QColor(Qt::blue));

        // Queues that close leave nothing behind.
        cleanup();
        QCOMPARE(tray.toolTip(), QString());
        QCOMPARE(tray.icon().pixmap(64, 64).toImage().pixelColor(58, 58), QColor(Qt::blue));
    }
};

// Pixmaps and the tray icon need a GUI application, which the guiless main would not create.
QTEST_MAIN(TrayUploadStatusTest)
#include "tray_upload_status_test.moc"
