#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QVariant>

namespace tandrel::portal {

inline constexpr char kService[] = "org.freedesktop.portal.Desktop";
inline constexpr char kPath[] = "/org/freedesktop/portal/desktop";
inline constexpr char kScreenshot[] = "org.freedesktop.portal.Screenshot";
inline constexpr char kScreenCast[] = "org.freedesktop.portal.ScreenCast";
inline constexpr char kRequest[] = "org.freedesktop.portal.Request";
inline constexpr char kSession[] = "org.freedesktop.portal.Session";

// Both are asked without blocking: a portal that takes its time (starting up, busy) is waited
// for while the caller's event loop goes on.

// Whether the portal service runs (or can be started) on the session bus.
QCoro::Task<bool> isAvailable();
// A property of one of the portal's interfaces; invalid when the portal or the interface is
// missing (a portal without a backend for it does not offer the interface at all).
QCoro::Task<QVariant> property(QString interface, QString name);

}  // namespace tandrel::portal
