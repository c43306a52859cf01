#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "router.h"
#include "service_state.h"

namespace tandrel::standin {

class Exchange;
class EndpointGroup;

// The stand-in's request handling: fault rules, routing, bearer-token checks, error bodies
// and the request log, around the endpoint groups.
class StandinApp {
  public:
    StandinApp(StandinSettings settings, std::string origin, const std::filesystem::path& dataDir);
    ~StandinApp();

    // `reader` is set when the request has a body still to be read from the connection.
    void handle(const httplib::Request& request, httplib::Response& response,
                const httplib::ContentReader* reader);

    ServiceState& state() { return state_; }
    const Router& router() const { return router_; }

    static constexpr std::size_t kBodyLimit = 16 * 1024 * 1024;
    static constexpr const char* kControlPrefix = "/__standin/";

  private:
    bool applyFault(Exchange& exchange);
    void route(Exchange& exchange);
    void authenticate(Exchange& exchange);
    void describeRequest(Exchange& exchange) const;
    void describeBody(Exchange& exchange) const;

    ServiceState state_;
    Router router_;
    std::vector<std::unique_ptr<EndpointGroup>> groups_;
};

}  // namespace tandrel::standin
