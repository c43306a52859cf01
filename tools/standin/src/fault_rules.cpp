/*
 * Keeps a list of injected faults and picks the one to apply to a request. add parses and checks a
 * rule before it takes the lock, so a refused rule leaves the list and the id counter as they
 * were. take walks the rules in the order they were added, updates the counters of the first that
 * applies and hands back a copy. Used-up rules stay in the list, so their hits can still be read
 * until clear removes them.
 */
#include "fault_rules.h"

#include "api_error.h"

namespace tandrel::standin {

nlohmann::ordered_json FaultRule::toJson() const {
    nlohmann::ordered_json out;
    out["id"] = id;
    out["method"] =
        method.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(method);
    out["path"] = pathPattern;
    out["status"] = status ? nlohmann::ordered_json(*status) : nlohmann::ordered_json(nullptr);
    out["body"] = body;
    out["headers"] = headers;
    out["delay_ms"] = delayMs;
    out["drop"] = drop;
    out["drop_after_bytes"] = dropAfterBytes;
    out["every"] = every;
    // This is the number of uses left, not the count first given: a rule added with 3 shows 2
    // after one use, while -1 stays -1.
    out["times"] = remaining;
    out["hits"] = hits;
    return out;
}

int FaultRules::add(const nlohmann::ordered_json& ruleJson) {
    FaultRule rule;
    try {
        if (!ruleJson.is_object())
            throw ApiError(400, "A fault rule is a JSON object");
        if (!ruleJson.contains("path") || !ruleJson["path"].is_string()) {
            throw ApiError(400, "A fault rule needs \"path\", a regular expression");
        }
        rule.pathPattern = ruleJson["path"];
        // Compiling inside the try turns a bad pattern into a 400, and take can reuse the compiled
        // form for each request.
        rule.path = std::regex(rule.pathPattern, std::regex::ECMAScript);
        std::string method = ruleJson.value("method", "");
        rule.method = method == "*" ? "" : method;
        if (ruleJson.contains("status")) {
            int status = ruleJson["status"].get<int>();
            if (status < 100 || status > 599)
                throw ApiError(400, "\"status\" must be 100-599");
            rule.status = status;
        }
        if (ruleJson.contains("body")) {
            const auto& body = ruleJson["body"];
            // A text is kept as it stands and any other JSON value is stored serialised. This step
            // comes before the headers so that a Content-Type given there replaces the type chosen
            // here.
            rule.body = body.is_string() ? body.get<std::string>() : body.dump();
            rule.contentType = body.is_string() ? "text/plain; charset=utf-8" : "application/json";
        }
        if (ruleJson.contains("headers")) {
            if (!ruleJson["headers"].is_object())
                throw ApiError(400, "\"headers\" must be an object");
            for (const auto& [name, value] : ruleJson["headers"].items()) {
                if (!value.is_string())
                    throw ApiError(400, "header values must be texts");
                if (name == "Content-Type" || name == "content-type")
                    rule.contentType = value;
            }
            rule.headers = ruleJson["headers"];
        }
        rule.delayMs = ruleJson.value("delay_ms", 0);
        rule.drop = ruleJson.value("drop", false);
        rule.remaining = ruleJson.value("times", 1);
        rule.dropAfterBytes = ruleJson.value("drop_after_bytes", 0LL);
        rule.every = ruleJson.value("every", 1);
    } catch (const std::regex_error&) {
        throw ApiError(400, "\"path\" is not a valid regular expression");
    } catch (const nlohmann::json::exception& error) {
        throw ApiError(400, std::string("Malformed fault rule: ") + error.what());
    }
    if (rule.delayMs < 0 || rule.delayMs > 600000) {
        throw ApiError(400, "\"delay_ms\" must be 0-600000");
    }
    // Zero is refused because take skips rules with no uses left, so such a rule could never
    // apply.
    if (rule.remaining == 0 || rule.remaining < -1) {
        throw ApiError(400, "\"times\" must be a positive count, or -1 for every match");
    }
    if (rule.every < 1) {
        throw ApiError(400, "\"every\" must be a positive count");
    }
    if (rule.dropAfterBytes < 0 || (rule.dropAfterBytes > 0 && !rule.drop)) {
        throw ApiError(400, "\"drop_after_bytes\" is a count of bytes for a \"drop\" rule");
    }
    // A delay is enough by itself and may also go with a status or a drop; a rule with none of the
    // three would have no effect on a request.
    if (!rule.status && !rule.drop && rule.delayMs == 0) {
        throw ApiError(400, "A fault rule needs \"status\", \"drop\" or \"delay_ms\"");
    }
    if (rule.status && rule.drop) {
        throw ApiError(400, "A fault rule either answers (\"status\") or drops, not both");
    }
    std::lock_guard lock(mutex_);
    rule.id = nextId_++;
    rules_.push_back(rule);
    return rule.id;
}

std::optional<FaultRule> FaultRules::take(const std::string& method, const std::string& path) {
    std::lock_guard lock(mutex_);
    for (FaultRule& rule : rules_) {
        if (rule.remaining == 0)
            continue;
        if (!rule.method.empty() && rule.method != method)
            continue;
        // The search matches anywhere in the path, so "/tasks" also hits "/v3/tasks/unread" unless
        // the pattern is anchored.
        if (!std::regex_search(path, rule.path))
            continue;
        // With every = 3, seen runs 1, 2, 3 and only the third match gets past. A match that is
        // not due still counts here and goes on to the later rules. Only applied matches use up
        // remaining, so times = 2 covers the third and the sixth.
        if (rule.every > 1 && ++rule.seen % rule.every != 0)
            continue;
        if (rule.remaining > 0)
            --rule.remaining;
        ++rule.hits;
        // The copy is made under the lock, so the caller can go on using it while other threads
        // change or clear the list.
        return rule;
    }
    return std::nullopt;
}

nlohmann::ordered_json FaultRules::list() const {
    std::lock_guard lock(mutex_);
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const FaultRule& rule : rules_) all.push_back(rule.toJson());
    return {{"faults", all}};
}

void FaultRules::clear() {
    std::lock_guard lock(mutex_);
    rules_.clear();
}

}  // namespace tandrel::standin
