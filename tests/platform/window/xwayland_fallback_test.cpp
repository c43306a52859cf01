// Telling a Wayland session reached through XWayland from a native one, and whether Qt's Wayland
// platform plugin is there to blame.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/window/xwayland_fallback.h"

using namespace tandrel;
using Verdict = XwaylandFallback::Verdict;

// Must precede the class, whose addColumn and QFETCH calls need the type registered.
Q_DECLARE_METATYPE(tandrel::XwaylandFallback::Verdict)

class XwaylandFallbackTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the session's variables, Qt's platform and whether the plugin is there. Only
    // "xcb" in a session with signs of Wayland is a fallback, and the plugin then decides which
    // kind: "wayland-0", "wayland", "xcb" gives PluginMissing without it and PlatformChosen with
    // it.
    void judgesTheSession_data() {
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("sessionType");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("plugin");
        QTest::addColumn<Verdict>("verdict");
        QTest::newRow("X11 session") << "" << "x11" << "xcb" << false << Verdict::Native;
        QTest::newRow("X11 session, plugin there") << "" << "x11" << "xcb" << true << Verdict::Native;
        QTest::newRow("no session variables") << "" << "" << "xcb" << false << Verdict::Native;
        // A display name of nothing but spaces counts as none.
        QTest::newRow("blank display") << "  " << "tty" << "xcb" << false << Verdict::Native;
        QTest::newRow("native Wayland") << "wayland-0" << "wayland" << "wayland" << true << Verdict::Native;
        // No plugin, yet Native: a platform other than xcb is not a fallback to XWayland.
        QTest::newRow("Wayland, offscreen") << "wayland-0" << "wayland" << "offscreen" << false
                                            << Verdict::Native;
        QTest::newRow("XWayland, no plugin") << "wayland-0" << "wayland" << "xcb" << false
                                             << Verdict::PluginMissing;
        QTest::newRow("display only, no plugin") << "wayland-1" << "" << "xcb" << false
                                                 << Verdict::PluginMissing;
        // The display outweighs a session type that speaks against Wayland.
        QTest::newRow("display from a tty, no plugin") << "wayland-1" << "tty" << "xcb" << false
                                                       << Verdict::PluginMissing;
        QTest::newRow("session type only, no plugin") << "" << "wayland" << "xcb" << false
                                                      << Verdict::PluginMissing;
        QTest::newRow("session type in capitals") << "" << "Wayland" << "xcb" << false
                                                  << Verdict::PluginMissing;
        QTest::newRow("XWayland, plugin there") << "wayland-0" << "wayland" << "xcb" << true
                                                << Verdict::PlatformChosen;
    }

    void judgesTheSession() {
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, sessionType);
        QFETCH(QString, platform);
        QFETCH(bool, plugin);
        QFETCH(Verdict, verdict);
        const Verdict judged = XwaylandFallback::judge({waylandDisplay, sessionType, platform, plugin});
        QCOMPARE(judged, verdict);
        // The log says nothing of a native session and names the package where it is missing.
        const QString line = XwaylandFallback::logLine(judged);
        QCOMPARE(line.isEmpty(), verdict == Verdict::Native);
        // Together with the line above this pins all three verdicts: Native logs nothing,
        // PluginMissing names the package, and PlatformChosen logs a line without it, since
        // installing the package would not help there.
        QCOMPARE(line.contains(XwaylandFallback::pluginPackage()), verdict == Verdict::PluginMissing);
    }

    // Paths are relative to a temporary root, in which "a" and "b" are the folders searched.
    void findsTheWaylandPlugin_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("found");
        QTest::newRow("nothing") << QStringList{} << false;
        QTest::newRow("X11 and offscreen only")
            << QStringList{"a/platforms/libqxcb.so", "a/platforms/libqoffscreen.so"} << false;
        QTest::newRow("generic") << QStringList{"a/platforms/libqwayland-generic.so"} << true;
        QTest::newRow("EGL only") << QStringList{"a/platforms/libqwayland-egl.so"} << true;
        QTest::newRow("in the second folder")
            << QStringList{"a/platforms/libqxcb.so", "b/platforms/libqwayland-generic.so"} << true;
        // The right file name is not enough; it has to lie in the "platforms" folder.
        QTest::newRow("outside platforms")
            << QStringList{"a/libqwayland-generic.so", "a/wayland-shell-integration/libxdg-shell.so"}
            << false;
        // Here the plugin's name belongs to a directory, made by mkpath for the file "readme"
        // inside it, and a directory must not pass for the plugin.
        QTest::newRow("a folder of that name")
            << QStringList{"a/platforms/libqwayland-generic.so/readme"} << false;
    }

    void findsTheWaylandPlugin() {
        QFETCH(QStringList, files);
        QFETCH(bool, found);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QDir dir(root.path());
        for (const QString& file : files) {
            // Makes the parent folders first, "a/platforms" for "a/platforms/libqxcb.so", because
            // opening a file for writing does not create them.
            QVERIFY(dir.mkpath(QFileInfo(file).path()));
            QFile plugin(dir.filePath(file));
            // Opening is enough to create the file. It stays empty, so the search has to go by
            // name and cannot load the plugin.
            QVERIFY(plugin.open(QIODevice::WriteOnly));
        }
        // "absent" is never created, and "b" only in one row, so the search must also cope with
        // folders that do not exist.
        const QStringList folders{dir.filePath("a"), dir.filePath("b"), dir.filePath("absent")};
        QCOMPARE(XwaylandFallback::hasWaylandPlugin(folders), found);
    }
};

// Needs no display: the platform is handed to judge as text and not asked of a running
// QGuiApplication.
QTEST_GUILESS_MAIN(XwaylandFallbackTest)
#include "xwayland_fallback_test.moc"
