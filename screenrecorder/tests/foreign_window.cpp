/*
 * Creates a simple X window for tests and sets properties on it. Creation, property changes and
 * destruction each end with sync(), so a query on another connection already sees them. The
 * connection is borrowed and has to outlive the object, whose destructor still uses it.
 */
#include "foreign_window.h"

#include <cstdlib>
#include <cstring>

namespace tandrel::test {

ForeignWindow::ForeignWindow(xcb_connection_t* connection, bool mapped)
    : connection_(connection), id_(xcb_generate_id(connection)) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t values[] = {screen->white_pixel};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, id_, screen->root, 10, 10, 200, 120, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      values);
    if (mapped) {
        xcb_map_window(connection, id_);
    }
    sync(connection);
}

ForeignWindow::~ForeignWindow() {
    destroy();
}

void ForeignWindow::setProperty(const char* name, const char* type, int format, const void* data,
                                uint32_t count) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id_, atom(connection_, name),
                        atom(connection_, type), format, count, data);
    sync(connection_);
}

void ForeignWindow::setText(const char* name, const char* type, const QByteArray& text) {
    // With format 8 the count is in bytes; with format 32 it counts 32-bit items.
    setProperty(name, type, 8, text.constData(), text.size());
}

void ForeignWindow::setCardinal(const char* name, uint32_t value) {
    setProperty(name, "CARDINAL", 32, &value, 1);
}

void ForeignWindow::setAtom(const char* name, const char* value) {
    const xcb_atom_t atomValue = atom(connection_, value);
    setProperty(name, "ATOM", 32, &atomValue, 1);
}

void ForeignWindow::destroy() {
    // The destructor calls this again, and destroying the same id twice would leave a BadWindow
    // error on the connection.
    if (!destroyed_) {
        xcb_destroy_window(connection_, id_);
        sync(connection_);
        destroyed_ = true;
    }
}

xcb_atom_t ForeignWindow::atom(xcb_connection_t* connection, const char* name) {
    // The 0 lets the server create an atom that does not exist yet.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return result;
}

void ForeignWindow::sync(xcb_connection_t* connection) {
    // The server handles a connection's requests in order, so once this reply is in, the earlier
    // ones are done; the answer itself is not needed.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace tandrel::test
