/*
 * Works out from a few facts about the process whether it runs through XWayland, and words the
 * result for the log. judge() depends on nothing but the Facts it is given, so it can be tried
 * with made-up ones; current() gathers the real ones and uses judge() itself to decide whether the
 * plugin folders need reading.
 */
#include "platform/window/xwayland_fallback.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

namespace tandrel {

XwaylandFallback::Verdict XwaylandFallback::judge(const Facts& facts) {
    // Either sign is enough, since one variable may be unset. Blank values count as unset, and
    // "Wayland" matches in any case.
    const bool waylandSession =
        !facts.waylandDisplay.trimmed().isEmpty() ||
        facts.sessionType.trimmed().compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    if (!waylandSession || facts.platformName != QLatin1String("xcb")) {
        return Verdict::Native;
    }
    return facts.waylandPluginInstalled ? Verdict::PlatformChosen : Verdict::PluginMissing;
}

XwaylandFallback::Facts XwaylandFallback::current() {
    Facts facts;
    facts.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    facts.sessionType = qEnvironmentVariable("XDG_SESSION_TYPE");
    // Qt knows its platform only once the QGuiApplication exists; before that the name is empty
    // and the verdict would be Native.
    facts.platformName = QGuiApplication::platformName();
    // The plugin folders are read only where they decide something.
    if (judge(facts) != Verdict::Native) {
        facts.waylandPluginInstalled = hasWaylandPlugin(QCoreApplication::libraryPaths());
    }
    return facts;
}

bool XwaylandFallback::hasWaylandPlugin(const QStringList& pluginFolders) {
    // libqwayland-generic.so, libqwayland-egl.so ...; a folder of QT_PLUGIN_PATH may hold more.
    const QStringList patterns{QStringLiteral("libqwayland*.so"), QStringLiteral("libqwayland*.so.*")};
    for (const QString& folder : pluginFolders) {
        const QDir platforms(QDir(folder).filePath(QStringLiteral("platforms")));
        // A folder that does not exist gives an empty list and is simply passed over.
        if (!platforms.entryList(patterns, QDir::Files | QDir::Readable).isEmpty()) {
            return true;
        }
    }
    return false;
}

QString XwaylandFallback::logLine(Verdict verdict) {
    switch (verdict) {
        case Verdict::Native:
            return {};
        case Verdict::PluginMissing:
            return QStringLiteral(
                       "tandrel: running through XWayland on a Wayland session because Qt's "
                       "Wayland platform plugin is not installed (package %1): screenshots and "
                       "recordings may come out black or partial")
                .arg(pluginPackage());
        case Verdict::PlatformChosen:
            return QStringLiteral(
                "tandrel: running through XWayland on a Wayland session although Qt's Wayland "
                "platform plugin is installed (QT_QPA_PLATFORM, or the Wayland connection "
                "failed): screenshots and recordings may come out black or partial");
    }
    // Every enumerator returns above; this covers a value outside them.
    return {};
}

}  // namespace tandrel
