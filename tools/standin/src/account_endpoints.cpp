/*
 * Signs members in and out and answers profile and desktop version requests. The three sign-in
 * handlers each prove an identity in their own way and then hand a member id to admit, which
 * issues the access token and writes the reply. Failures leave a handler as a thrown ApiError, so
 * nothing after the throw runs. Accounts, tokens and the desktop version are read or changed under
 * state_.mutex, held in short blocks that end before any reply is sent.
 */
#include "account_endpoints.h"

#include "api_error.h"
#include "exchange.h"
#include "service_state.h"

namespace tandrel::standin {

void AccountEndpoints::addRoutes(Router& router) {
    // The handlers capture this, so the group must outlive the router. The sign-in routes are
    // public because their callers have no token yet.
    router.add("POST", Router::api("v3/sign_in"), Access::Public,
               [this](Exchange& e) { signIn(e); });
    router.add("POST", Router::api("v3/sign_in/google"), Access::Public,
               [this](Exchange& e) { signInGoogle(e); });
    router.add("POST", Router::api("v3/sign_in/apple"), Access::Public,
               [this](Exchange& e) { signInApple(e); });
    router.add("DELETE", Router::api("v1/sign_out"), Access::Member,
               [this](Exchange& e) { signOut(e); });
    router.add("GET", Router::api("v3/members/profile"), Access::Member,
               [this](Exchange& e) { profile(e); });
    router.add("GET", Router::api("v3/versions/desktop"), Access::Member,
               [this](Exchange& e) { desktopVersion(e); });
}

void AccountEndpoints::signIn(Exchange& exchange) {
    std::optional<std::string> email = exchange.queryValue("email");
    std::optional<std::string> password = exchange.queryValue("password");
    if (!email || !password || email->empty() || password->empty()) {
        throw ApiError(422, "Email and password are required");
    }
    // Declared outside the block so that the lock is gone before admit runs, since admit locks the
    // same mutex itself.
    std::optional<std::string> member;
    {
        std::lock_guard lock(state_.mutex);
        member = state_.accounts.authenticate(*email, *password);
    }
    // An unknown email and a wrong password both arrive here as an empty result and get the same
    // answer.
    if (!member)
        throw ApiError(401, "Invalid email or password");
    admit(exchange, *member);
}

// The token proves the claims, but the account is found by email, and the claimed subject must
// then equal that account's member id. A token for a known email with another subject gets 404.
void AccountEndpoints::signInGoogle(Exchange& exchange) {
    std::string token = exchange.queryValue("token").value_or("");
    if (token.empty())
        throw ApiError(422, "The Google ID token is required");
    std::optional<nlohmann::json> claims =
        state_.oauth.verifyIdToken(token, std::chrono::system_clock::now());
    if (!claims)
        throw ApiError::unauthorized("the Google ID token was not accepted");
    std::optional<std::string> member;
    {
        std::lock_guard lock(state_.mutex);
        // A missing email claim becomes an empty text, which goes through the same lookup.
        member = state_.accounts.memberByEmail(claims->value("email", ""));
    }
    if (!member || *member != (*claims)["sub"]) {
        throw ApiError(404, "No Tandrel account belongs to this Google account");
    }
    admit(exchange, *member);
}

void AccountEndpoints::signInApple(Exchange& exchange) {
    // There is no Apple provider on loopback: the stand-in takes an identity token of its own
    // provider whose subject is the given user id.
    std::string token = exchange.queryValue("token").value_or("");
    std::string userId = exchange.queryValue("user_id").value_or("");
    if (token.empty() || userId.empty()) {
        throw ApiError(422, "The Apple identity token and user id are required");
    }
    std::optional<nlohmann::json> claims =
        state_.oauth.verifyIdToken(token, std::chrono::system_clock::now());
    // A token without a subject fails here too, because the lookup yields null, which differs from
    // any text.
    if (!claims || (*claims)["sub"] != userId) {
        throw ApiError::unauthorized("the Apple identity token was not accepted");
    }
    admit(exchange, userId);
}

// Expects an identity that has already been proved. The person is looked up in the seed data
// before a token is issued, so an unknown member id ends in 404 and leaves no token behind.
void AccountEndpoints::admit(Exchange& exchange, const std::string& memberId) {
    const SeedPeople& people = state_.seed.people();
    const Person* person = nullptr;
    for (const Person& candidate : people.people()) {
        if (candidate.id == memberId)
            person = &candidate;
    }
    if (!person)
        throw ApiError(404, "Unknown member");
    std::string token;
    {
        std::lock_guard lock(state_.mutex);
        token = state_.accounts.issueToken(memberId);
    }
    nlohmann::ordered_json body;
    body["status"] = "success";
    body["message_title"] = "Welcome back, " + person->name;
    body["message"] = {{"user", people.signinUser(*person)}};
    exchange.response().set_header("token", token);
    exchange.sendJson(200, body);
}

// Revokes only the token that came with this request, so other tokens of the same member stay
// valid.
void AccountEndpoints::signOut(Exchange& exchange) {
    // Skips seven characters, the length of "Bearer ". The header must be at least that long, as
    // substr throws std::out_of_range otherwise.
    std::string token = exchange.header("Authorization").substr(7);
    {
        std::lock_guard lock(state_.mutex);
        state_.accounts.revoke(token);
    }
    nlohmann::ordered_json body;
    body["status"] = "success";
    body["message_title"] = "Signed out";
    body["message"] = "You have been signed out";
    exchange.sendJson(200, body);
}

void AccountEndpoints::profile(Exchange& exchange) {
    exchange.sendJson(200, {{"user", state_.seed.profileUser(exchange.memberId)}});
}

void AccountEndpoints::desktopVersion(Exchange& exchange) {
    nlohmann::ordered_json body;
    {
        // The version is copied into the body under the lock, and the reply goes out after it is
        // released.
        std::lock_guard lock(state_.mutex);
        body["version"] = state_.desktopVersion;
    }
    body["desktop_description"] = "Screenshots, recordings and sharing from your desktop.";
    exchange.sendJson(200, body);
}

}  // namespace tandrel::standin
