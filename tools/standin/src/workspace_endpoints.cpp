/*
 * Lets a signed-in member page through their own workspaces and pick one by id. Both handlers read
 * the seed data under the member id that the exchange carries. Selecting answers with the full
 * organization and records nothing here, whereas the list sends summaries.
 */
#include "workspace_endpoints.h"

#include "api_error.h"
#include "exchange.h"
#include "service_state.h"

namespace tandrel::standin {

void WorkspaceEndpoints::addRoutes(Router& router) {
    router.add("GET", Router::api("v3/members/organizations"), Access::Member,
               [this](Exchange& e) { list(e); });
    // The client joins "v3/" and "/organizations/": two slashes.
    router.add("POST", Router::api("v3//organizations/([^/]+)/select"), Access::Member,
               [this](Exchange& e) { select(e); });
}

void WorkspaceEndpoints::list(Exchange& exchange) {
    int page = exchange.queryInt("page", 1, 1, 100000);
    int perPage = exchange.queryInt("per_page", 3, 1, 100);
    const nlohmann::ordered_json all = state_.seed.organizationsOf(exchange.memberId);
    nlohmann::ordered_json organizations = nlohmann::ordered_json::array();
    // With 3 per page, page 3 starts at index 6. Of 8 workspaces it gets the last two, and page 4,
    // starting at 9, gets an empty array.
    std::size_t start = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(perPage);
    for (std::size_t i = start; i < all.size() && i < start + static_cast<std::size_t>(perPage);
         ++i) {
        organizations.push_back(state_.seed.organizationSummary(all[i]));
    }
    // The size of the whole list, not of this page, so a client can work out how many pages to ask
    // for.
    exchange.response().set_header("total", std::to_string(all.size()));
    exchange.sendJson(200, {{"organizations", organizations}});
}

void WorkspaceEndpoints::select(Exchange& exchange) {
    std::optional<nlohmann::ordered_json> organization =
        state_.seed.organization(exchange.captures.at(0));
    if (!organization)
        throw ApiError(404, "Organization not found: " + exchange.captures.at(0));
    // Checked after existence: an unknown id gives 404, another member's workspace 403.
    if (!state_.seed.isMember(exchange.memberId, exchange.captures.at(0)))
        throw ApiError(403, "You are not a member of this workspace");
    nlohmann::ordered_json body;
    body["status"] = "success";
    body["organization"] = *organization;
    exchange.sendJson(200, body);
}

}  // namespace tandrel::standin
