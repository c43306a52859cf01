#pragma once

#include <xcb/xcb.h>
#include <QList>

namespace tandrel::test {

// Stands in for a window manager's _NET_CLIENT_LIST on the root window while it lives.
class ClientList {
  public:
    explicit ClientList(xcb_connection_t* connection);
    ~ClientList();

    ClientList(const ClientList&) = delete;
    ClientList& operator=(const ClientList&) = delete;

    void set(const QList<xcb_window_t>& windows);
    void remove();

  private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
};

}  // namespace tandrel::test
