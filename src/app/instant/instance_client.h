#pragma once

#include <QString>

#include "app/core/model/instant_request.h"

namespace tandrel {

// A second start of the program: hands its request to the running one over the session bus.
class InstanceClient {
  public:
    enum class Outcome { NotRunning, HandedOver, Refused };

    // Looks for the running program on a bus connection of its own (closed again here, so the
    // program may still become the running one) and hands it the request. refusal: why the
    // running program did not take it.
    static Outcome offer(const InstantRequest& request, QString* refusal);
    // Over the program's own session-bus connection: an empty text when the running program
    // took the request, otherwise why not.
    static QString handOver(const InstantRequest& request);
};

}  // namespace tandrel
