/*
 * Maps three HTTP routes to the shared OAuth provider and token signer. The handlers pick the
 * inputs out of the request and turn the result into a redirect, a page or JSON, while the
 * protocol rules are applied by the provider. Calls into the provider run under the state mutex,
 * because authorize stores a code that a later token request looks up and erases.
 */
#include "oauth_endpoints.h"

#include "exchange.h"
#include "service_state.h"

namespace tandrel::standin {

void OAuthEndpoints::addRoutes(Router& router) {
    router.add("GET", "/o/oauth2/v2/auth", Access::Public, [this](Exchange& e) { authorize(e); });
    router.add("POST", "/token", Access::Public, [this](Exchange& e) { token(e); });
    router.add("GET", "/oauth2/v3/certs", Access::Public, [this](Exchange& e) { keys(e); });
}

void OAuthEndpoints::authorize(Exchange& exchange) {
    OAuthProvider::Approval approval;
    {
        // The lock covers just the provider call and the read of the denial switch; the response
        // is built from the local approval after it is released.
        std::lock_guard lock(state_.mutex);
        approval = state_.oauth.authorize(exchange.query(), SeedPeople::kDemoMemberId,
                                          SeedPeople::kDemoMemberEmail,
                                          std::chrono::system_clock::now(),
                                          state_.oauthAccessDenied);
    }
    if (approval.redirect) {
        exchange.response().set_redirect(approval.location, 302);
        return;
    }
    exchange.sendText(approval.status,
                      "<!doctype html><title>Sign-in error</title><h1>Sign-in error</h1><p>" +
                          approval.error + "</p>\n",
                      "text/html; charset=utf-8");
}

void OAuthEndpoints::token(Exchange& exchange) {
    httplib::Response& response = exchange.response();
    // Set before the first check so that error replies carry the no-cache headers too.
    response.set_header("Cache-Control", "no-store");
    response.set_header("Pragma", "no-cache");
    // A search instead of an equality test lets a parameter follow, as in
    // "application/x-www-form-urlencoded; charset=UTF-8".
    if (exchange.header("Content-Type").find("application/x-www-form-urlencoded") ==
        std::string::npos) {
        exchange.sendJson(
            400, {{"error", "invalid_request"},
                  {"error_description", "The body must be application/x-www-form-urlencoded"}});
        return;
    }
    OAuthProvider::TokenReply reply;
    {
        std::lock_guard lock(state_.mutex);
        reply = state_.oauth.exchange(exchange.header("Authorization"), exchange.formBody(),
                                      std::chrono::system_clock::now());
    }
    // HTTP requires a 401 to name an authentication scheme; the provider raises this flag for
    // invalid_client.
    if (reply.challenge)
        response.set_header("WWW-Authenticate", "Basic realm=\"tandrel-standin\"");
    exchange.sendJson(reply.status, reply.body);
}

void OAuthEndpoints::keys(Exchange& exchange) {
    exchange.sendJson(200, state_.signer.keySet());
}

}  // namespace tandrel::standin
