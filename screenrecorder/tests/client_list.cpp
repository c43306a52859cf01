/*
 * Replaces or deletes _NET_CLIENT_LIST on the first screen's root window, and waits for the server
 * each time so that other connections see the change.
 */
#include "client_list.h"

#include "foreign_window.h"

namespace tandrel::test {

ClientList::ClientList(xcb_connection_t* connection)
    : connection_(connection),
      root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root) {}

ClientList::~ClientList() {
    // Deleting a missing property is no error, so remove() may have been called before.
    remove();
}

void ClientList::set(const QList<xcb_window_t>& windows) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_,
                        ForeignWindow::atom(connection_, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32,
                        windows.size(), windows.constData());
    ForeignWindow::sync(connection_);
}

void ClientList::remove() {
    xcb_delete_property(connection_, root_, ForeignWindow::atom(connection_, "_NET_CLIENT_LIST"));
    ForeignWindow::sync(connection_);
}

}  // namespace tandrel::test
