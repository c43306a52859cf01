#pragma once

#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tandrel::standin {

struct FaultRule {
    int id = 0;
    std::string method;       // empty: any method
    std::string pathPattern;  // ECMAScript regular expression searched in the path
    std::regex path;
    std::optional<int> status;
    std::string body;
    std::string contentType;
    nlohmann::ordered_json headers = nlohmann::ordered_json::object();
    int delayMs = 0;
    bool drop = false;
    long long dropAfterBytes = 0;  // with drop: read this much of the body first
    int every = 1;                 // applies to every Nth matching request only
    int seen = 0;                  // matching requests so far
    int remaining = 1;  // -1: every match
    int hits = 0;

    nlohmann::ordered_json toJson() const;
};

// Injected failures for tests: the next N requests matching a method and path pattern are
// delayed, answered with a given status, body and headers, or cut off.
class FaultRules {
  public:
    // Throws ApiError(400) for a malformed rule.
    int add(const nlohmann::ordered_json& ruleJson);
    // The rule that applies to this request, if any, counting the use.
    std::optional<FaultRule> take(const std::string& method, const std::string& path);
    nlohmann::ordered_json list() const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::vector<FaultRule> rules_;
    int nextId_ = 1;
};

}  // namespace tandrel::standin
