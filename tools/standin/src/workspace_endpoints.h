#pragma once

#include "endpoint_group.h"

namespace tandrel::standin {

class Exchange;

// The member's workspaces (organizations), paged, and the selection of one.
class WorkspaceEndpoints : public EndpointGroup {
  public:
    using EndpointGroup::EndpointGroup;
    void addRoutes(Router& router) override;

  private:
    void list(Exchange& exchange);
    void select(Exchange& exchange);
};

}  // namespace tandrel::standin
