#pragma once

#include <QString>
#include <QStringList>

namespace tandrel {

// Whether the program reached a Wayland session's desktop through XWayland, and why. There the
// X11 screen holds only what XWayland's own clients draw: screenshots and recordings taken
// through it come out black or partial.
class XwaylandFallback {
public:
    enum class Verdict {
        Native,          // Qt speaks to the session's own display server (or no Wayland session)
        PluginMissing,   // a Wayland session reached through xcb: Qt has no Wayland plugin
        PlatformChosen,  // the same with the plugin installed (QT_QPA_PLATFORM, a failed connection)
    };

    struct Facts {
        QString waylandDisplay;  // WAYLAND_DISPLAY
        QString sessionType;     // XDG_SESSION_TYPE
        QString platformName;    // the Qt platform in use
        bool waylandPluginInstalled = false;
    };

    static Verdict judge(const Facts& facts);
    // This process's facts: its environment, Qt's platform and Qt's plugin folders.
    static Facts current();
    static Verdict currentVerdict() { return judge(current()); }
    // Whether any of the folders Qt loads plugins from holds a Wayland platform plugin.
    static bool hasWaylandPlugin(const QStringList& pluginFolders);
    // The line for the log; empty for Native.
    static QString logLine(Verdict verdict);
    // The Debian package that ships Qt's Wayland platform plugin.
    static QString pluginPackage() { return QStringLiteral("qt6-wayland"); }
};

}  // namespace tandrel
