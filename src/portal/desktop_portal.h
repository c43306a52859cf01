#pragma once

#include <QString>
#include <QVariant>

namespace tandrel::portal {

inline constexpr char kService[] = "org.freedesktop.portal.Desktop";
inline constexpr char kPath[] = "/org/freedesktop/portal/desktop";
inline constexpr char kScreenshot[] = "org.freedesktop.portal.Screenshot";
inline constexpr char kScreenCast[] = "org.freedesktop.portal.ScreenCast";
inline constexpr char kRequest[] = "org.freedesktop.portal.Request";
inline constexpr char kSession[] = "org.freedesktop.portal.Session";

// Whether the portal service runs (or can be started) on the session bus.
bool isAvailable();
// A property of one of the portal's interfaces; invalid when the portal or the interface is
// missing (a portal without a backend for it does not offer the interface at all).
QVariant property(const QString& interface, const QString& name);

}  // namespace tandrel::portal
