#pragma once

#include "endpoint_group.h"

namespace tandrel::standin {

class Exchange;

// Projects, their sections, and task creation with attachments.
class ProjectEndpoints : public EndpointGroup {
  public:
    using EndpointGroup::EndpointGroup;
    void addRoutes(Router& router) override;

  private:
    void projects(Exchange& exchange);
    void sections(Exchange& exchange);
    void createTask(Exchange& exchange);
};

}  // namespace tandrel::standin
