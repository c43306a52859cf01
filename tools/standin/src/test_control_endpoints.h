#pragma once

#include "endpoint_group.h"

namespace tandrel::standin {

class Exchange;

// Controls for tests under "/__standin/": fault rules, the request log, reset to the seed
// state, adjustable settings, and views of stored objects and created tasks. They are
// neither logged nor subject to fault rules.
class TestControlEndpoints : public EndpointGroup {
  public:
    using EndpointGroup::EndpointGroup;
    void addRoutes(Router& router) override;

  private:
    void addFault(Exchange& exchange);
    void requests(Exchange& exchange);
    void settings(Exchange& exchange);
    void objects(Exchange& exchange);
};

}  // namespace tandrel::standin
