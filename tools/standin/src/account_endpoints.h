#pragma once

#include "endpoint_group.h"

namespace tandrel::standin {

class Exchange;

// Sign-in (password, Google ID token, Apple identity token), sign-out, the member's profile
// and the desktop version check.
class AccountEndpoints : public EndpointGroup {
  public:
    using EndpointGroup::EndpointGroup;
    void addRoutes(Router& router) override;

  private:
    void signIn(Exchange& exchange);
    void signInGoogle(Exchange& exchange);
    void signInApple(Exchange& exchange);
    void signOut(Exchange& exchange);
    void profile(Exchange& exchange);
    void desktopVersion(Exchange& exchange);
    // Answers a successful sign-in: the "token" header and the SigninResponse body.
    void admit(Exchange& exchange, const std::string& memberId);
};

}  // namespace tandrel::standin
