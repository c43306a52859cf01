#pragma once

#include <httplib.h>

#include <memory>
#include <string>

namespace tandrel::standin {

class StandinApp;
class TlsIdentity;

// The HTTP(S) server in front of the stand-in: binds the loopback socket and hands every
// request, with its unread body when it has one, to the application.
class HttpFront {
  public:
    explicit HttpFront(const TlsIdentity* tls);

    // The bound port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when serving failed.
    bool serve(StandinApp& app);
    void stop();

  private:
    std::unique_ptr<httplib::Server> server_;
};

}  // namespace tandrel::standin
