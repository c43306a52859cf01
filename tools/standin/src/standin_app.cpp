/*
 * Takes each request from arrival to log entry. handle() wraps it in an Exchange, describes it,
 * lets a matching fault rule delay, replace or cut off the answer, and otherwise passes it to
 * route(), which reads the body, checks the token and calls the handler of an endpoint group. The
 * steps share the exchange's log entry and add to it as they go, so it is stored only at the end.
 * Requests under the control prefix skip the description, the fault rules and the log. Secrets are
 * masked in what is copied to the log, while handlers see the real values.
 */
#include "standin_app.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <thread>

#include "account_endpoints.h"
#include "api_error.h"
#include "chat_endpoints.h"
#include "connection_dropper.h"
#include "exchange.h"
#include "feed_endpoints.h"
#include "oauth_endpoints.h"
#include "project_endpoints.h"
#include "storage_endpoints.h"
#include "test_control_endpoints.h"
#include "web_pages.h"
#include "workspace_endpoints.h"

namespace tandrel::standin {

namespace {

const std::set<std::string>& maskedFields() {
    // Built once, on the first call, and only read afterwards. Names are matched exactly,
    // including case.
    static const std::set<std::string> names = {"password",     "token",         "id_token",
                                                "access_token", "refresh_token", "code_verifier",
                                                "client_secret"};
    return names;
}

// Takes the items by value, so masking changes a copy and the exchange keeps the real values for
// its handler.
QueryItems masked(QueryItems items) {
    for (QueryItem& item : items) {
        // An item without a value stays that way, so the log still tells "token" apart from
        // "token=...".
        if (item.value && maskedFields().count(item.name))
            item.value = "***";
    }
    return items;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes must be compared first: this form of std::equal reads as many characters from b as
    // a has. The unsigned char parameters keep std::tolower defined for bytes above 0x7f.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

nlohmann::ordered_json itemsObject(const QueryItems& items) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const QueryItem& item : items) {
        // A name without a value becomes null. When a name occurs twice the later value replaces
        // the earlier one, so "a=1&a=2" is shown as a: "2".
        out[item.name] =
            item.value ? nlohmann::ordered_json(*item.value) : nlohmann::ordered_json(nullptr);
    }
    return out;
}

}  // namespace

StandinApp::StandinApp(StandinSettings settings, std::string origin,
                       const std::filesystem::path& dataDir)
    : state_(std::move(settings), std::move(origin), dataDir) {
    groups_.push_back(std::make_unique<AccountEndpoints>(state_));
    groups_.push_back(std::make_unique<WorkspaceEndpoints>(state_));
    groups_.push_back(std::make_unique<StorageEndpoints>(state_));
    groups_.push_back(std::make_unique<ChatEndpoints>(state_));
    groups_.push_back(std::make_unique<ProjectEndpoints>(state_));
    groups_.push_back(std::make_unique<FeedEndpoints>(state_));
    groups_.push_back(std::make_unique<OAuthEndpoints>(state_));
    groups_.push_back(std::make_unique<WebPages>(state_));
    groups_.push_back(std::make_unique<TestControlEndpoints>(state_));
    // Handlers capture their group's address. The groups live behind unique_ptr, so growth of the
    // vector does not move them, and they are built on state_, which is declared before groups_
    // and so outlives them.
    for (auto& group : groups_) group->addRoutes(router_);
}

// Defined here because the header only forward-declares EndpointGroup, and unique_ptr needs the
// complete type to delete it.
StandinApp::~StandinApp() = default;

void StandinApp::handle(const httplib::Request& request, httplib::Response& response,
                        const httplib::ContentReader* reader) {
    Exchange exchange(request, response, reader);
    // rfind with position 0 only tests the start of the path, so this is a prefix check.
    bool control = exchange.path().rfind(kControlPrefix, 0) == 0;
    if (!control)
        describeRequest(exchange);
    // For control requests the short circuit keeps applyFault() from running at all, so they never
    // take a rule from the fault list.
    if (control || !applyFault(exchange))
        route(exchange);
    if (!control) {
        // Tests for the key, not for a value: a dropped connection has already set the status to
        // null, and that must not be replaced by the response's number.
        if (!exchange.logEntry.contains("status"))
            exchange.logEntry["status"] = response.status;
        state_.log.add(std::move(exchange.logEntry));
    }
}

bool StandinApp::applyFault(Exchange& exchange) {
    // Returns true when the rule has dealt with the request and route() must not run. A delay
    // comes first and combines with the other effects; a drop takes precedence over a status.
    std::optional<FaultRule> fault = state_.faults.take(exchange.method(), exchange.path());
    if (!fault)
        return false;
    exchange.logEntry["fault"] = fault->id;
    if (fault->delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
    if (fault->drop) {
        // Reading part of the body first makes the connection break in the middle of the client's
        // upload instead of before it.
        if (fault->dropAfterBytes > 0) {
            exchange.readSome(static_cast<std::size_t>(fault->dropAfterBytes));
            exchange.logEntry["body_read"] = fault->dropAfterBytes;
        }
        ConnectionDropper::drop(exchange.request().local_port, exchange.request().remote_port);
        exchange.logEntry["status"] = nullptr;
        exchange.logEntry["dropped"] = true;
        exchange.response().status = 500;
        return true;
    }
    if (!fault->status)
        return false;  // only a delay: answer as usual
    // The log shows what was sent even when a rule answers in the route's place.
    try {
        exchange.readBody(kBodyLimit);
        describeBody(exchange);
    } catch (const ApiError&) {
        exchange.logEntry["body_size"] = nullptr;  // too large to keep; it was read and dropped
    }
    httplib::Response& response = exchange.response();
    response.status = *fault->status;
    // The rule's headers are a JSON object, and each value is read as a string.
    for (const auto& [name, value] : fault->headers.items()) {
        response.set_header(name, value.get<std::string>());
    }
    if (!fault->body.empty())
        response.set_content(fault->body, fault->contentType.c_str());
    return true;
}

void StandinApp::route(Exchange& exchange) {
    try {
        // Every failure below leaves as an exception and is turned into an error body in the
        // handlers at the end, so the steps need no error returns.
        Router::Match match = router_.match(exchange.method(), exchange.path());
        if (!match.route) {
            // pathKnown separates a path that exists under another method (405) from one that does
            // not exist (404).
            exchange.drainBody();
            if (match.pathKnown) {
                throw ApiError(405,
                               "Method not allowed: " + exchange.method() + " " + exchange.path());
            }
            throw ApiError(404, "Not found: " + exchange.method() + " " + exchange.path());
        }
        // Bodies are read and logged before the token check, so a request refused with 401 still
        // shows its body in the log. Streaming routes are left out because their handler has to
        // consume the reader itself.
        if (!match.route->streamsBody) {
            exchange.readBody(kBodyLimit);
            describeBody(exchange);
        }
        if (match.route->access == Access::Member)
            authenticate(exchange);
        // Must come before the handler call, since handlers such as the storage download read
        // their path parts from captures.
        exchange.captures = std::move(match.captures);
        match.route->handler(exchange);
    } catch (const ApiError& error) {
        // What is left of the body is read before answering; on a kept-alive connection the
        // leftover bytes would otherwise be taken for the start of the next request.
        exchange.drainBody();
        exchange.sendError(error);
    } catch (const std::exception& error) {
        exchange.drainBody();
        exchange.sendError(ApiError(500, std::string("Internal error: ") + error.what()));
    }
}

void StandinApp::authenticate(Exchange& exchange) {
    std::string header = exchange.header("Authorization");
    const std::string bearer = "Bearer ";
    if (header.empty())
        throw ApiError::unauthorized("missing bearer token");
    // The scheme is matched with its case and one space. "Bearer abc" yields the token "abc" from
    // offset 7, while "Bearer " with nothing after it has size 7 and is refused as malformed.
    if (header.rfind(bearer, 0) != 0 || header.size() == bearer.size()) {
        throw ApiError::unauthorized("malformed Authorization header");
    }
    // The lock covers the token lookup only and is released on return, before the handler runs, so
    // handlers can take the same mutex themselves.
    std::lock_guard lock(state_.mutex);
    std::optional<std::string> member =
        state_.accounts.memberForToken(header.substr(bearer.size()));
    if (!member)
        throw ApiError::unauthorized("invalid or expired token");
    exchange.memberId = *member;
}

void StandinApp::describeRequest(Exchange& exchange) const {
    const httplib::Request& request = exchange.request();
    nlohmann::ordered_json& entry = exchange.logEntry;
    entry["method"] = request.method;
    entry["path"] = exchange.path();
    // Logged only when the exchange's path differs from the one the HTTP library reports.
    if (exchange.path() != request.path)
        entry["wire_path"] = request.path;
    QueryItems query = masked(exchange.query());
    // Null means there was no query string at all. Otherwise the string is rebuilt from the masked
    // items, so it may be encoded differently from what was sent.
    entry["query_string"] = exchange.rawQuery()
                                ? nlohmann::ordered_json(UrlCodec::buildQuery(query))
                                : nlohmann::ordered_json(nullptr);
    entry["query"] = itemsObject(query);
    nlohmann::ordered_json headers = nlohmann::ordered_json::object();
    bool authorization = false;
    for (const auto& [name, value] : request.headers) {
        bool secret = equalsIgnoringCase(name, "Authorization");
        if (secret)
            authorization = true;
        // cpp-httplib adds these entries to the header list itself; the client did not send them.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
            name == "LOCAL_PORT") {
            continue;
        }
        headers[name] = secret ? std::string("present") : value;
    }
    entry["headers"] = headers;
    entry["authorization"] = authorization ? "present" : "absent";
    // Gives every entry a body key, also when no body follows. describeBody() replaces the value
    // in place.
    entry["body"] = nullptr;
}

void StandinApp::describeBody(Exchange& exchange) const {
    const std::string& body = exchange.body();
    nlohmann::ordered_json& entry = exchange.logEntry;
    entry["body_size"] = body.size();
    if (body.empty())
        return;
    std::string type = exchange.header("Content-Type");
    if (type.find("application/x-www-form-urlencoded") != std::string::npos) {
        entry["body"] = itemsObject(masked(exchange.formBody()));
        return;
    }
    // With exceptions turned off, a body that is not JSON comes back as a discarded value and is
    // logged as text instead of failing the request.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(body, nullptr, false);
    if (parsed.is_discarded()) {
        entry["body_text"] = body.size() <= 4096 ? body : body.substr(0, 4096);
        return;
    }
    if (parsed.is_object()) {
        for (auto& [name, value] : parsed.items()) {
            if (maskedFields().count(name) && value.is_string())
                value = "***";
        }
    }
    entry["body"] = parsed;
}

}  // namespace tandrel::standin
