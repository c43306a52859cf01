#pragma once

#include "endpoint_group.h"

namespace tandrel::standin {

class Exchange;

// The OAuth provider's endpoints: authorization (approved at once for the demo member),
// token exchange, and the signing keys.
class OAuthEndpoints : public EndpointGroup {
  public:
    using EndpointGroup::EndpointGroup;
    void addRoutes(Router& router) override;

  private:
    void authorize(Exchange& exchange);
    void token(Exchange& exchange);
    void keys(Exchange& exchange);
};

}  // namespace tandrel::standin
