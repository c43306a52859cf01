#include "platform/window/window_manager.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/window/x11_input_catcher.h"
#include "platform/window/x11_window_effects.h"

namespace tandrel {

namespace {

QRect availableArea(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

WindowManager& WindowManager::instance() {
    static WindowManager manager;
    return manager;
}

WindowManager::~WindowManager() = default;

void WindowManager::attach(QWidget* window) {
    if (window_) {
        window_->removeEventFilter(this);
    }
    catcher_.reset();
    window_ = window;
    transparent_ = false;
    ignoreMouse_ = false;
    visibleRegion_ = {};
    if (window_) {
        window_->installEventFilter(this);
    }
}

bool WindowManager::isAttached() const {
    return !window_.isNull();
}

void WindowManager::setFixedSize(const QSize& size) {
    if (!window_) {
        return;
    }
    // A maximised or full-screen window would keep its size; limits first, then the size.
    window_->setMinimumSize(QSize(0, 0));
    window_->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    window_->resize(size);
    window_->setMinimumSize(size);
    window_->setMaximumSize(size);
}

QSize WindowManager::size() const {
    return window_ ? window_->size() : QSize();
}

void WindowManager::setPosition(const QPoint& topLeft) {
    if (window_) {
        window_->move(topLeft);
    }
}

QPoint WindowManager::position() const {
    return window_ ? window_->pos() : QPoint();
}

void WindowManager::center() {
    if (window_) {
        const QRect area = availableArea(window_);
        window_->move(area.center() - QPoint(window_->width() / 2, window_->height() / 2));
    }
}

void WindowManager::alignTopRight() {
    if (window_) {
        const QRect area = availableArea(window_);
        window_->move(area.right() - window_->width() + 1, area.top());
    }
}

void WindowManager::alignTopLeft() {
    if (window_) {
        window_->move(availableArea(window_).topLeft());
    }
}

void WindowManager::setAlwaysOnTop(bool onTop) {
    if (!window_ || isAlwaysOnTop() == onTop) {
        return;
    }
    const Qt::WindowFlags flags = window_->windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop);
    // Through the native window, so the widget is not hidden and re-created.
    window_->overrideWindowFlags(flags);
    if (QWindow* handle = window_->windowHandle()) {
        handle->setFlags(flags);
    }
}

bool WindowManager::isAlwaysOnTop() const {
    return window_ && window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void WindowManager::setFullScreen(bool fullScreen) {
    // sway draws nothing beneath a full-screen window, so a see-through one would show black
    // around its drawings; a window of fixed size, which it floats above the others, is used
    // at the screen's size instead.
    if (onWayland()) {
        return;
    }
    if (window_) {
        window_->setWindowState(window_->windowState().setFlag(Qt::WindowFullScreen, fullScreen));
    }
}

bool WindowManager::isFullScreen() const {
    return window_ && window_->windowState().testFlag(Qt::WindowFullScreen);
}

bool WindowManager::hasCompositor() const {
    // A Wayland compositor always blends windows.
    return onWayland() || X11WindowEffects::compositorRunning();
}

bool WindowManager::canStayAboveOthers() {
    const QByteArray forced = qgetenv("TANDREL_RECORDING_OVERLAY");
    if (forced == "on" || forced == "off") {
        return forced == "on";
    }
    if (!onWayland()) {
        return true;
    }
    const QString desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    return qEnvironmentVariableIsSet("SWAYSOCK") ||
           desktops.split(QLatin1Char(':')).contains(QStringLiteral("sway"), Qt::CaseInsensitive);
}

bool WindowManager::onWayland() {
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

void WindowManager::setFullTransparency(bool transparent) {
    if (!window_ || transparent_ == transparent) {
        return;
    }
    transparent_ = transparent;
    compositor_ = transparent && hasCompositor();
    if (compositor_ != window_->testAttribute(Qt::WA_TranslucentBackground)) {
        // An alpha channel is chosen when the native window is made: make it again.
        // Hidden first: show() on a widget still marked visible would not map the new one.
        const bool shown = window_->isVisible();
        if (shown) {
            window_->hide();
        }
        window_->setAttribute(Qt::WA_TranslucentBackground, compositor_);
        if (QWindow* handle = window_->windowHandle(); handle && handle->handle()) {
            handle->destroy();
        }
        if (shown) {
            window_->show();
        }
    }
    applyShape();
}

void WindowManager::setVisibleRegion(const QRegion& region) {
    visibleRegion_ = region;
    applyShape();
}

void WindowManager::applyShape() {
    QWindow* handle = window_ ? window_->windowHandle() : nullptr;
    if (!handle) {
        return;
    }
    if (onWayland()) {
        // The surface's input region: everywhere, or while ignoring the mouse only the drawn
        // parts (an empty mask would mean everywhere, so nothing drawn is a pixel outside).
        QRegion input;
        if (ignoreMouse_) {
            input = transparent_ && !visibleRegion_.isEmpty() ? visibleRegion_ : QRegion(-2, -2, 1, 1);
        }
        handle->setMask(input);
        return;
    }
    // Without a compositing manager nothing is see-through: the window keeps only its drawn parts.
    if (isShapedToVisibleRegion()) {
        X11WindowEffects::setBoundingRegion(handle, visibleRegion_);
    } else {
        X11WindowEffects::clearBoundingRegion(handle);
    }
    if (isShapedToVisibleRegion() && !ignoreMouse_) {
        if (!catcher_) {
            catcher_ = std::make_unique<X11InputCatcher>(handle);
        }
        const qreal ratio = handle->devicePixelRatio();
        catcher_->cover(QRect(handle->mapToGlobal(QPoint()) * ratio, handle->size() * ratio));
    } else if (catcher_) {
        catcher_->remove();
    }
}

void WindowManager::setIgnoreMouseEvents(bool ignore) {
    ignoreMouse_ = ignore;
    if (window_) {
        if (!onWayland()) {
            X11WindowEffects::setPassThrough(window_->windowHandle(), ignore);
        }
        applyShape();
    }
}

bool WindowManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        if (event->type() == QEvent::WindowActivate) {
            emit focusGained();
        } else if (event->type() == QEvent::WindowDeactivate) {
            emit focusLost();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tandrel
