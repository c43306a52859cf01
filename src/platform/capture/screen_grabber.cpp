/*
 * Reads the desktop's pixels, and on request the rectangles of the shown windows. With an X
 * connection, grab() measures the root window, reads it through readRoot() and then lists its
 * children; without one it falls back to Qt and reports no windows. grabArea() uses the same
 * readRoot() for a part of the root. Failures, such as a missing reply or an unsupported pixel
 * layout, come back as null images rather than as errors.
 */
#include "platform/capture/screen_grabber.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/window/x11_connection.h"

namespace tandrel {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&free)>;

// XCB replies are malloc'ed blocks that the caller must free(). A null reply is fine here, as
// unique_ptr does not call its deleter for null.
template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &free);
}

// Depth counts the meaningful bits and this the stored ones: a pixel of depth 24 commonly takes 32
// bits. A depth the server does not list gives 0, which readRoot() turns away.
int bitsPerPixel(const xcb_setup_t* setup, uint8_t depth) {
    const xcb_format_t* formats = xcb_setup_pixmap_formats(setup);
    for (int i = 0; i < xcb_setup_pixmap_formats_length(setup); ++i) {
        if (formats[i].depth == depth) {
            return formats[i].bits_per_pixel;
        }
    }
    return 0;
}

// The root's children are the top-level windows (or their frames), bottom to top.
QList<QRect> shownWindows(xcb_connection_t* connection, xcb_window_t root, const QRect& bounds) {
    const auto tree =
        owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree) {
        return {};
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // All requests are sent before the first reply is read, so 40 windows cost about one round
    // trip instead of 80.
    std::vector<xcb_get_window_attributes_cookie_t> attributeCookies;
    std::vector<xcb_get_geometry_cookie_t> geometryCookies;
    for (int i = 0; i < count; ++i) {
        attributeCookies.push_back(xcb_get_window_attributes(connection, children[i]));
        geometryCookies.push_back(xcb_get_geometry(connection, children[i]));
    }
    QList<QRect> windows;
    for (int i = 0; i < count; ++i) {
        // A window may have closed since the tree was read, and its replies are then null. Both
        // are fetched before either is tested, so no reply is left waiting on the connection.
        const auto attributes =
            owned(xcb_get_window_attributes_reply(connection, attributeCookies[i], nullptr));
        const auto geometry =
            owned(xcb_get_geometry_reply(connection, geometryCookies[i], nullptr));
        // Menus, tooltips and other override-redirect popups are not windows one picks.
        if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT || attributes->override_redirect) {
            continue;
        }
        // X reports the size without the border but the position of the border's outer corner: 800
        // wide with a border of 2 covers 804 pixels from x.
        const int border = geometry->border_width;
        const QRect shown = QRect(geometry->x, geometry->y, geometry->width + 2 * border,
                                  geometry->height + 2 * border) &
                            bounds;
        if (!shown.isEmpty()) {
            // The tree runs from bottom to top, so prepending puts the topmost window first.
            windows.prepend(shown);
        }
    }
    return windows;
}

}  // namespace

ScreenGrabber::ScreenGrabber() : connection_(qtX11Connection()) {}

ScreenSnapshot ScreenGrabber::grab(bool withWindows) const {
    return connection_ ? grabX11(withWindows) : grabWithQt();
}

ScreenSnapshot ScreenGrabber::grabX11(bool withWindows) const {
    xcb_connection_t* connection = connection_;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    // The server is asked for the current size, because the one in the connection's setup dates
    // from when the connection was made.
    const auto geometry =
        owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root), nullptr));
    if (!geometry) {
        return {};
    }
    ScreenSnapshot snapshot;
    snapshot.image = readRoot(QRect(0, 0, geometry->width, geometry->height));
    // The picture starts at the root's origin, so window positions relative to the root are
    // already image pixels.
    if (withWindows && !snapshot.image.isNull()) {
        snapshot.windows = shownWindows(connection, root, snapshot.image.rect());
    }
    return snapshot;
}

QImage ScreenGrabber::grabArea(const QRect& area) const {
    if (!connection_ || area.isEmpty()) {
        return {};
    }
    // An area reaching past the root is not clipped: the server answers with an error, there is no
    // reply, and the result is a null image.
    return readRoot(area);
}

QImage ScreenGrabber::readRoot(const QRect& area) const {
    xcb_connection_t* connection = connection_;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    const int width = area.width();
    const int height = area.height();
    auto reply = owned(xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(area.x()),
                      int16_t(area.y()), uint16_t(width), uint16_t(height), ~0u),
        nullptr));
    // 32-bit little-endian pixels are QImage's RGB32 as they are; other layouts (8 or 16-bit
    // colour, big-endian servers) are not read.
    if (!reply || bitsPerPixel(setup, reply->depth) != 32 ||
        setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
        (reply->depth != 24 && reply->depth != 32)) {
        return {};
    }
    // Rows may be padded, so their length is taken from the data: 1920 pixels need at least 7680
    // bytes. Callers pass no empty area, so height is not zero.
    const int bytesPerLine = xcb_get_image_data_length(reply.get()) / height;
    if (bytesPerLine < width * 4) {
        return {};
    }
    // Points into the reply's own block, so the image's clean-up has to free the reply and not
    // this pointer.
    uchar* pixels = xcb_get_image_data(reply.get());
    // The image keeps the reply's memory instead of copying it.
    return QImage(
        pixels, width, height, bytesPerLine, QImage::Format_RGB32, [](void* owner) { free(owner); },
        reply.release());
}

ScreenSnapshot ScreenGrabber::grabWithQt() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return {};
    }
    const QRect desktop = screen->virtualGeometry();
    QImage image =
        screen->grabWindow(0, desktop.x(), desktop.y(), desktop.width(), desktop.height())
            .toImage();
    // The picture is handled in its own pixels; a ratio of 2 would make Qt treat it as half as
    // large.
    image.setDevicePixelRatio(1);
    return {image, {}};
}

}  // namespace tandrel
