/*
 * Lets tests steer and inspect the running service over HTTP. The routes work on the same
 * ServiceState as the ordinary endpoints, so a fault rule or setting posted here affects the
 * requests that follow. All of them are open without a token. Tasks, messages and settings are
 * read under the state mutex, while fault rules, the log and stored objects are reached through
 * their own objects.
 */
#include "test_control_endpoints.h"

#include "exchange.h"
#include "service_state.h"

namespace tandrel::standin {

namespace {

// The double braces matter: nlohmann reads a list of pairs that start with strings as an object,
// whereas {"status", "ok"} alone would become an array.
const nlohmann::ordered_json kOk = {{"status", "ok"}};

}  // namespace

void TestControlEndpoints::addRoutes(Router& router) {
    const std::string base = "/__standin/";
    router.add("POST", base + "faults", Access::Public, [this](Exchange& e) { addFault(e); });
    router.add("GET", base + "faults", Access::Public,
               [this](Exchange& e) { e.sendJson(200, state_.faults.list()); });
    router.add("DELETE", base + "faults", Access::Public, [this](Exchange& e) {
        state_.faults.clear();
        e.sendJson(200, kOk);
    });
    router.add("GET", base + "requests", Access::Public, [this](Exchange& e) { requests(e); });
    router.add("DELETE", base + "requests", Access::Public, [this](Exchange& e) {
        state_.log.clear();
        e.sendJson(200, kOk);
    });
    router.add("POST", base + "reset", Access::Public, [this](Exchange& e) {
        state_.reset();
        e.sendJson(200, kOk);
    });
    router.add("GET", base + "settings", Access::Public, [this](Exchange& e) { settings(e); });
    router.add("POST", base + "settings", Access::Public, [this](Exchange& e) { settings(e); });
    router.add("GET", base + "objects", Access::Public, [this](Exchange& e) { objects(e); });
    router.add("GET", base + "tasks", Access::Public, [this](Exchange& e) {
        // Held while the reply is built, so that other requests cannot change the list while it is
        // being copied.
        std::lock_guard lock(state_.mutex);
        e.sendJson(200, {{"tasks", state_.tasks}});
    });
    router.add("GET", base + "messages", Access::Public, [this](Exchange& e) {
        std::lock_guard lock(state_.mutex);
        e.sendJson(200, {{"messages", state_.messages}});
    });
}

void TestControlEndpoints::addFault(Exchange& exchange) {
    // applyFault() writes the id of the rule it applied into the log entry, so a test can tell
    // which rule hit a request.
    int id = state_.faults.add(exchange.jsonBody());
    exchange.sendJson(201, {{"id", id}});
}

void TestControlEndpoints::requests(Exchange& exchange) {
    int after = exchange.queryInt("after", 0, 0, 2000000000);
    exchange.sendJson(200, state_.log.list(after));
}

void TestControlEndpoints::settings(Exchange& exchange) {
    // One lock spans both the change and the reply, so a POST answers with the settings as it left
    // them and no other change slips in between. A GET skips the change and only reports.
    std::lock_guard lock(state_.mutex);
    if (exchange.method() == "POST")
        state_.adjustSettings(exchange.jsonBody());
    exchange.sendJson(200, state_.adjustableSettings());
}

void TestControlEndpoints::objects(Exchange& exchange) {
    // Starts as an explicit array so that an empty store is reported as [] and not as null.
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const StoredObject& object : state_.objects.list()) {
        nlohmann::ordered_json entry;
        entry["key"] = object.key;
        entry["size"] = object.size;
        entry["content_type"] = object.contentType;
        entry["file_name"] = object.fileName;
        entry["etag"] = object.etag;
        all.push_back(entry);
    }
    exchange.sendJson(200, {{"objects", all}});
}

}  // namespace tandrel::standin
