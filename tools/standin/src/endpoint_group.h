#pragma once

#include "router.h"

namespace tandrel::standin {

class ServiceState;

// A set of related endpoints that registers its routes.
class EndpointGroup {
  public:
    explicit EndpointGroup(ServiceState& state) : state_(state) {}
    virtual ~EndpointGroup() = default;
    virtual void addRoutes(Router& router) = 0;

  protected:
    ServiceState& state_;
};

}  // namespace tandrel::standin
