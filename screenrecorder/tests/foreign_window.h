#pragma once

#include <xcb/xcb.h>
#include <QByteArray>

namespace tandrel::test {

// A window made over a connection of its own, so it looks like another program's: its
// properties are set byte for byte as the test wants them.
class ForeignWindow {
  public:
    explicit ForeignWindow(xcb_connection_t* connection, bool mapped = true);
    ~ForeignWindow();

    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    xcb_window_t id() const { return id_; }

    void setProperty(const char* name, const char* type, int format, const void* data,
                     uint32_t count);
    void setText(const char* name, const char* type, const QByteArray& text);
    void setCardinal(const char* name, uint32_t value);
    void setAtom(const char* name, const char* value);
    // Destroys the window now and waits until the server has done it.
    void destroy();

    static xcb_atom_t atom(xcb_connection_t* connection, const char* name);
    // One round trip: every request sent before has been handled.
    static void sync(xcb_connection_t* connection);

  private:
    xcb_connection_t* connection_;
    xcb_window_t id_;
    bool destroyed_ = false;
};

}  // namespace tandrel::test
