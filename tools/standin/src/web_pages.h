#pragma once

#include "endpoint_group.h"

namespace tandrel::standin {

class Exchange;

// The web application's pages that the desktop opens in the browser, and the avatar
// pictures that seed records point at.
class WebPages : public EndpointGroup {
  public:
    using EndpointGroup::EndpointGroup;
    void addRoutes(Router& router) override;

  private:
    static void page(Exchange& exchange, const char* title, const char* text);
    void avatar(Exchange& exchange);
};

}  // namespace tandrel::standin
