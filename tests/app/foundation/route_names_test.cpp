// Every route name the program navigates to is in the route table of the main window or of
// the preview windows: a name missing from both would leave a button that does nothing.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include "app/my_app.h"
#include "app/routes/app_pages.h"
#include "app/sub_window_pages.h"
#include "platform/storage_box.h"

using namespace tandrel;

class RouteNamesTest : public QObject {
    Q_OBJECT
  private:
    static QStringList tableNames() {
        QStringList names;
        for (const auto& route : AppPages::routes()) {
            names << route.name;
        }
        for (const auto& route : SubWindowPages::routes(Json::object(), 1)) {
            names << route.name;
        }
        return names;
    }

  private slots:
    void everyNavigatedNameIsInTheTable() {
        // Literal names handed to the router anywhere in the application's sources.
        const QRegularExpression call(
            QStringLiteral("(?:toNamed|offAllNamed|hasRoute)\\(\\s*(?:QStringLiteral\\(\\s*)?\"([^\"]*)\""));
        QStringList used;
        QDirIterator files(QStringLiteral(TANDREL_SOURCE_DIR "/src/app"), {"*.cpp", "*.h"},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (const auto& match : call.globalMatch(text)) {
                used << match.captured(1);
            }
        }
        used.removeDuplicates();
        // The scan must see the program's navigation at all.
        QVERIFY2(used.contains("/select-workspace") && used.contains("/signin"), qPrintable(used.join(' ')));
        QStringList missing;
        for (const QString& name : used) {
            if (!tableNames().contains(name)) missing << name;
        }
        QCOMPARE(missing, QStringList());
    }

    void everyFirstRouteIsInTheTable_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("signed out") << "INITIALPAGE.NO_AUTH";
        QTest::newRow("choosing a workspace") << "INITIALPAGE.SELECT_WORKSPACE";
        QTest::newRow("signed in") << "INITIALPAGE.AUTHORIZED";
    }
    void everyFirstRouteIsInTheTable() {
        QFETCH(QString, stored);
        QTemporaryDir dir;
        StorageBox box(QStringLiteral("Tandrel.prod"), dir.path());
        box.load();
        box.write("initialPage", stored.toStdString());
        QVERIFY(tableNames().contains(MyApp::initialRoute(box)));
    }
};

QTEST_MAIN(RouteNamesTest)
#include "route_names_test.moc"
