#pragma once

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace tandrel::standin {

class Exchange;

enum class Access {
    Public,  // anyone
    Member,  // a valid bearer token
};

using Handler = std::function<void(Exchange&)>;

struct Route {
    std::string method;
    std::string pattern;
    std::regex regex;
    Access access;
    bool streamsBody;
    Handler handler;
};

// Routes by method and full path (regular expression). Double slashes are significant:
// "v3//organizations" is not "v3/organizations".
class Router {
  public:
    void add(const std::string& method, const std::string& pattern, Access access, Handler handler,
             bool streamsBody = false);

    struct Match {
        const Route* route = nullptr;
        bool pathKnown = false;
        std::vector<std::string> captures;
    };
    Match match(const std::string& method, const std::string& path) const;

    // Pattern of a path under the API base, which clients build as origin + "//api/".
    static std::string api(const std::string& path) { return "//api/" + path; }

    const std::vector<Route>& routes() const { return routes_; }

  private:
    std::vector<Route> routes_;
};

}  // namespace tandrel::standin
