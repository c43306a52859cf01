#pragma once

namespace tandrel::standin {

// Cuts off the connection of a request in flight, so that its client gets no answer at all.
class ConnectionDropper {
  public:
    // Shuts down this process's socket whose local and peer ports are these; false when none.
    static bool drop(int localPort, int remotePort);
};

}  // namespace tandrel::standin
