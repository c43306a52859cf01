/*
 * Logs how the program reached the desktop and, if need be, creates a short-lived object that
 * shows one notice. That object acts at once when the window is visible and otherwise filters the
 * window's events until it is shown. Having shown the notice, it records this in the box and
 * deletes itself.
 */
#include "app/xwayland_notice.h"

#include <QEvent>
#include <QWidget>
#include <QtDebug>

#include "platform/notices.h"
#include "platform/storage_box.h"

namespace tandrel {

void XwaylandNotice::start(QWidget* window, StorageBox& box, XwaylandFallback::Verdict verdict) {
    const QString line = XwaylandFallback::logLine(verdict);
    if (verdict == XwaylandFallback::Verdict::PluginMissing) {
        qWarning().noquote() << line;
    } else if (!line.isEmpty()) {
        qInfo().noquote() << line;
    }
    // Only a missing package is the member's to mend; a chosen platform was someone's choice.
    const auto shown = box.read(QString::fromLatin1(kShownKey));
    // Only a stored boolean true counts as shown; a missing key or a value of another type leaves
    // the notice due.
    if (verdict != XwaylandFallback::Verdict::PluginMissing || !window ||
        (shown && shown->is_boolean() && shown->get<bool>())) {
        return;
    }
    // The window owns the object, so a window destroyed before it was ever shown takes the waiting
    // notice along, and the key stays unwritten.
    auto* notice = new XwaylandNotice(window, box);
    if (window->isVisible()) {
        notice->showNotice();
    }
}

// Keeps a reference to the box, which must therefore outlive this object.
XwaylandNotice::XwaylandNotice(QWidget* window, StorageBox& box)
    : QObject(window), window_(window), box_(box) {
    window->installEventFilter(this);
}

bool XwaylandNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Show) {
        showNotice();
    }
    return QObject::eventFilter(watched, event);
}

void XwaylandNotice::showNotice() {
    // Deletion is deferred, so the filter goes first; otherwise another Show event before then
    // could bring the notice up twice.
    if (window_) {
        window_->removeEventFilter(this);
    }
    Notices::instance().show(
        QStringLiteral("Wayland support is missing"),
        QStringLiteral("Tandrel runs through XWayland, where screenshots and recordings may "
                       "come out black. Install the package %1 and start Tandrel again.")
            .arg(XwaylandFallback::pluginPackage()),
        Notices::kRed);
    box_.write(QString::fromLatin1(kShownKey), true);
    // This may run inside eventFilter(), which still uses the object afterwards, so it cannot be
    // deleted on the spot.
    deleteLater();
}

}  // namespace tandrel
