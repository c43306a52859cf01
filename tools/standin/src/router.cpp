/*
 * Keeps routes in the order they were added and picks the first whose pattern matches the whole
 * path and whose method is equal.
 */
#include "router.h"

namespace tandrel::standin {

void Router::add(const std::string& method, const std::string& pattern, Access access,
                 Handler handler, bool streamsBody) {
    routes_.push_back(
        {method, pattern, std::regex(pattern), access, streamsBody, std::move(handler)});
}

Router::Match Router::match(const std::string& method, const std::string& path) const {
    Match result;
    for (const Route& route : routes_) {
        std::smatch groups;
        if (!std::regex_match(path, groups, route.regex))
            continue;
        // Set before the method test, so a path known under another method can be told from an
        // unknown one.
        result.pathKnown = true;
        if (route.method != method)
            continue;
        result.route = &route;
        for (std::size_t i = 1; i < groups.size(); ++i) result.captures.push_back(groups[i]);
        return result;
    }
    return result;
}

}  // namespace tandrel::standin
