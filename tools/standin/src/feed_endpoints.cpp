/*
 * Serves the notification feeds over HTTP. addRoutes binds each route to a handler with the feed
 * fixed in the lambda, so the three chat feeds share their code. The handlers check their input
 * first, hold state_.mutex only around the FeedStore call, and build the reply from the returned
 * value once the lock is released. Refusals are thrown as ApiError instead of being written to the
 * response.
 */
#include "feed_endpoints.h"

#include "api_error.h"
#include "exchange.h"
#include "service_state.h"

namespace tandrel::standin {

namespace {

using Json = nlohmann::ordered_json;

Json success(const std::string& title) {
    Json reply;
    reply["status"] = "success";
    reply["message_title"] = title;
    reply["message"] = "Notification marked as read";
    return reply;
}

}  // namespace

void FeedEndpoints::addRoutes(Router& router) {
    struct ChatFeed {
        Feed feed;
        const char* name;
    };
    for (ChatFeed chat :
         {ChatFeed{Feed::Mentions, "mentions"}, ChatFeed{Feed::Priorities, "priorities"},
          ChatFeed{Feed::Acknowledges, "acknowledges"}}) {
        // Each lambda captures its own copy of this value; a reference to the loop variable would
        // dangle after the pass.
        Feed feed = chat.feed;
        std::string base = Router::api("v2/chats/") + chat.name;
        router.add("GET", base, Access::Member,
                   [this, feed](Exchange& e) { page(e, feed, "data"); });
        router.add("GET", base + "/unread", Access::Member,
                   [this, feed](Exchange& e) { unread(e, feed); });
        // The two groups arrive in readChat as captures 0 and 1: for
        // "v2/chats/abc/mentions/read/17" they are "abc" and "17". Neither can contain a slash.
        router.add("POST", Router::api("v2/chats/([^/]+)/") + chat.name + "/read/([^/]+)",
                   Access::Member, [this, feed](Exchange& e) { readChat(e, feed); });
    }
    // Task activities have their own addresses and item key, and they are marked in bulk by ids in
    // the body, not one at a time through the path.
    router.add("GET", Router::api("v3/tasks/notifications"), Access::Member,
               [this](Exchange& e) { page(e, Feed::TaskActivities, "notifications"); });
    router.add("GET", Router::api("v2/tasks/unread"), Access::Member,
               [this](Exchange& e) { unread(e, Feed::TaskActivities); });
    router.add("POST", Router::api("v1/notifications/read"), Access::Member,
               [this](Exchange& e) { readTaskActivities(e); });
}

void FeedEndpoints::page(Exchange& exchange, Feed feed, const char* itemsKey) {
    // The lower bounds matter to FeedStore::page, which subtracts 1 from the page number and
    // divides by the page size. Values outside the bounds give 422.
    int number = exchange.queryInt("page", 1, 1, 1000000);
    int perPage = exchange.queryInt("per_page", 10, 1, 100);
    FeedStore::Page page;
    {
        std::lock_guard lock(state_.mutex);
        page = state_.feeds.page(feed, number, perPage);
    }
    httplib::Response& response = exchange.response();
    response.set_header("total", std::to_string(page.total));
    response.set_header("page", std::to_string(page.page));
    response.set_header("last", std::to_string(page.last));
    exchange.sendJson(200, {{itemsKey, page.items}});
}

void FeedEndpoints::unread(Exchange& exchange, Feed feed) {
    std::string channel = exchange.queryValue("channel").value_or("all");
    // Both "?channel=" and a bare "channel" read as empty text, which would otherwise select only
    // chat items without a channel id.
    if (channel.empty())
        channel = "all";
    int count = 0;
    {
        std::lock_guard lock(state_.mutex);
        count = state_.feeds.unread(feed, channel);
    }
    Json reply;
    reply["unread"] = count > 0;
    reply["total_unread"] = count;
    exchange.sendJson(200, reply);
}

void FeedEndpoints::readChat(Exchange& exchange, Feed feed) {
    const std::string& conversationId = exchange.captures.at(0);
    const std::string& timetoken = exchange.captures.at(1);
    Json body = exchange.jsonBody();
    // A missing key reads as null, which equals no text, so both fields must be present and be
    // texts: a timetoken sent as the number 17 does not match "17".
    if (body.value("conversationId", Json()) != conversationId ||
        body.value("timetoken", Json()) != timetoken) {
        throw ApiError(422, "conversationId and timetoken must match the path");
    }
    bool found = false;
    {
        std::lock_guard lock(state_.mutex);
        found = state_.feeds.readChat(feed, conversationId, timetoken);
    }
    if (!found)
        throw ApiError(404, "Notification not found");
    exchange.sendJson(200, success("Marked as read"));
}

void FeedEndpoints::readTaskActivities(Exchange& exchange) {
    Json body = exchange.jsonBody();
    // body is not const, so a missing "ids" is inserted as null here and then fails the array
    // test.
    const Json& ids = body["ids"];
    if (!ids.is_array() || ids.empty())
        throw ApiError(422, "ids must be a non-empty array");
    std::vector<std::string> wanted;
    for (const Json& id : ids) {
        if (!id.is_string())
            throw ApiError(422, "ids must be texts");
        wanted.push_back(id);
    }
    std::vector<std::string> unknown;
    {
        std::lock_guard lock(state_.mutex);
        unknown = state_.feeds.readTaskActivities(wanted);
    }
    // One unknown id refuses the whole request with no item marked; the message names only the
    // first such id.
    if (!unknown.empty())
        throw ApiError(404, "Notification not found: " + unknown.front());
    exchange.sendJson(200, success("Marked as read"));
}

}  // namespace tandrel::standin
