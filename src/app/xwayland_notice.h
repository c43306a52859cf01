#pragma once

#include <QObject>
#include <QPointer>

#include "platform/window/xwayland_fallback.h"

class QWidget;

namespace tandrel {

class StorageBox;

// Says that the program reached a Wayland desktop through XWayland: in the log at every start,
// and, where Qt's Wayland plugin is missing, as a notice the member sees once (kept in the box)
// when the window is first on screen.
class XwaylandNotice : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kShownKey = "xwaylandNoticeShown";

    // Logs the verdict; when the notice is due, it waits for the window to show.
    static void start(QWidget* window, StorageBox& box, XwaylandFallback::Verdict verdict);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    XwaylandNotice(QWidget* window, StorageBox& box);
    void showNotice();

    QPointer<QWidget> window_;
    StorageBox& box_;
};

}  // namespace tandrel
