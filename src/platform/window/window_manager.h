#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QSize>

#include <memory>

class QWidget;

namespace tandrel {

class X11InputCatcher;

// The main window's frame as the window manager sees it: sizes and limits, placement, always on
// top, full screen, full transparency, ignoring the mouse and the focus events. Controllers use
// it without touching widgets; the root application attaches its window. Without an attached
// window every call does nothing.
class WindowManager : public QObject {
    Q_OBJECT
public:
    static WindowManager& instance();
    ~WindowManager() override;

    void attach(QWidget* window);
    bool isAttached() const;

    // Minimum size, size and maximum size all at once.
    void setFixedSize(const QSize& size);
    QSize size() const;
    void setPosition(const QPoint& topLeft);
    QPoint position() const;
    void center();
    void alignTopRight();
    void alignTopLeft();

    void setAlwaysOnTop(bool onTop);
    bool isAlwaysOnTop() const;
    void setFullScreen(bool fullScreen);
    bool isFullScreen() const;

    // With a compositing manager the window's background becomes see-through; without one the
    // window keeps only the parts given to setVisibleRegion, and an input-only window beneath
    // hands it the pointer everywhere else (unless it ignores mouse events).
    void setFullTransparency(bool transparent);
    bool isFullyTransparent() const { return transparent_; }
    // The parts of a fully transparent window that are drawn on, in window coordinates.
    void setVisibleRegion(const QRegion& region);
    // Whether the window is fully transparent without a compositing manager, so only the region
    // given above is shown.
    bool isShapedToVisibleRegion() const { return transparent_ && !compositor_; }
    // Whether setVisibleRegion matters: for the shape without a compositing manager, and on
    // Wayland for the input region while the mouse goes through to the windows beneath.
    bool wantsVisibleRegion() const { return isShapedToVisibleRegion() || (transparent_ && onWayland()); }
    bool hasCompositor() const;
    // Whether a window kept above the others stays there while the member works in the windows
    // beneath. X11 window managers honour the request; a Wayland client cannot ask for it, and
    // only compositors that keep floating windows above tiled ones (sway) show it there.
    // TANDREL_RECORDING_OVERLAY=on|off overrides for odd sessions and tests.
    static bool canStayAboveOthers();

    // Pointer events go through the window to whatever lies beneath.
    void setIgnoreMouseEvents(bool ignore);
    bool isIgnoringMouseEvents() const { return ignoreMouse_; }

signals:
    void focusGained();
    void focusLost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyShape();
    static bool onWayland();

    QPointer<QWidget> window_;
    bool transparent_ = false;
    // Whether the window went see-through through a compositing manager.
    bool compositor_ = false;
    bool ignoreMouse_ = false;
    QRegion visibleRegion_;
    std::unique_ptr<X11InputCatcher> catcher_;
};

}  // namespace tandrel
