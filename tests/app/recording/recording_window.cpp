/*
 * Builds the window in which the tests run the app's pages, with helpers that observe and drive it
 * through the X server, and a log of notices. The window hosts the router's pages and stays
 * attached to the WindowManager singleton for as long as it lives. Shape, colour and drag go
 * through the display instead of widget state, so they reflect what is on the desktop. The log
 * keeps each top notice as one "title|text" string.
 */
#include "recording_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QTest>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <memory>

#include "platform/notices.h"
#include "platform/router_host.h"
#include "platform/window/window_manager.h"

namespace tandrel::test {

RecordingWindow::RecordingWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RouterHost(this));
    WindowManager::instance().attach(this);
}

// Detaches, so the singleton is not left with a pointer to a destroyed window.
RecordingWindow::~RecordingWindow() {
    WindowManager::instance().attach(nullptr);
}

QRegion RecordingWindow::xShape(bool input) const {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) {
        return {};
    }
    // The reply is malloc'ed memory that the caller owns, hence free as deleter. A null reply
    // gives an empty region, as a missing connection does.
    const std::unique_ptr<xcb_shape_get_rectangles_reply_t, decltype(&free)> reply(
        xcb_shape_get_rectangles_reply(
            c,
            xcb_shape_get_rectangles(c, static_cast<xcb_window_t>(winId()),
                                     input ? XCB_SHAPE_SK_INPUT : XCB_SHAPE_SK_BOUNDING),
            nullptr),
        &free);
    QRegion region;
    if (!reply) {
        return region;
    }
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i) {
        region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    }
    return region;
}

QColor RecordingWindow::screenColorAt(const QPoint& globalPos) {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, globalPos.x(), globalPos.y(), 1, 1).toImage().pixelColor(0, 0);
}

void RecordingWindow::dragOnScreen(const QPoint& from, const QPoint& to) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return;
    }
    XTestFakeMotionEvent(display, -1, from.x(), from.y(), 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XFlush(display);
    for (int i = 1; i <= 10; ++i) {
        // Multiplies before dividing: over 50 pixels, step 3 lies at 50 * 3 / 10 = 15.
        const QPoint at = from + (to - from) * i / 10;
        XTestFakeMotionEvent(display, -1, at.x(), at.y(), 0);
        XFlush(display);
        QTest::qWait(15);
    }
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
    XCloseDisplay(display);
    QTest::qWait(50);
}

NoticeLog::NoticeLog() {
    connect(&Notices::instance(), &Notices::topNotice, this,
            [this](const QString& title, const QString& text, const QColor&) {
                notices << title + QLatin1Char('|') + text;
            });
}

}  // namespace tandrel::test
