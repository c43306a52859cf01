/*
 * Implements the authorization-code flow with PKCE without any network code of its own. authorize
 * checks a sign-in request and stores a grant under a fresh random code; exchange authenticates
 * the client, takes that grant out again, checks it against the form and returns tokens;
 * verifyIdToken later accepts the ID tokens made there. The grants live in codes_ in memory and
 * there is no lock in this class, so callers must serialise authorize, exchange and clear. The
 * current time is passed in by the caller.
 */
#include "oauth_provider.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "crypto.h"
#include "jwt_signer.h"

namespace tandrel::standin {

namespace {

// Counted from the approval: a code issued at 12:00 can be exchanged up to and including 12:10.
constexpr auto kCodeLifetime = std::chrono::minutes(10);
// Used for both expires_in and the exp claim, so the two lifetimes in a reply agree.
constexpr int kTokenLifetimeSeconds = 3599;

// Returns the first item with this name. A name without a value yields an empty string, which
// keeps "state" sent empty apart from "state" not sent at all.
std::optional<std::string> item(const QueryItems& items, const std::string& name) {
    for (const QueryItem& entry : items) {
        if (entry.name == name)
            return entry.value.value_or(std::string());
    }
    return std::nullopt;
}

// RFC 7636: 43 to 128 characters of the unreserved set.
bool pkceText(const std::string& text) {
    if (text.size() < 43 || text.size() > 128)
        return false;
    // The unsigned char parameter matters: isalnum is undefined for the negative values that a
    // plain char can hold.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
    });
}

nlohmann::ordered_json errorBody(const std::string& error, const std::string& description) {
    nlohmann::ordered_json body;
    body["error"] = error;
    body["error_description"] = description;
    return body;
}

// Joins with "&" when the address already has a query, so a redirect address ending in "/cb?x=1"
// becomes "/cb?x=1&code=...".
std::string withQuery(const std::string& address, const QueryItems& items) {
    return address + (address.find('?') == std::string::npos ? "?" : "&") +
           UrlCodec::buildQuery(items);
}

std::int64_t seconds(OAuthProvider::Clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

}  // namespace

// The signer is kept by reference and must outlive the provider.
OAuthProvider::OAuthProvider(std::string clientId, std::string clientSecret, std::string issuer,
                             const JwtSigner& signer)
    : clientId_(std::move(clientId)),
      clientSecret_(std::move(clientSecret)),
      issuer_(std::move(issuer)),
      signer_(signer) {}

bool OAuthProvider::isLoopbackRedirect(const std::string& address) {
    const std::string scheme = "http://";
    // A fragment is refused because withQuery appends to the end of the address, which would put
    // the code inside the fragment.
    if (address.rfind(scheme, 0) != 0 || address.find('#') != std::string::npos)
        return false;
    std::string rest = address.substr(scheme.size());
    // With neither a slash nor a question mark, end is npos and substr takes the whole rest as the
    // authority.
    std::size_t end = rest.find_first_of("/?");
    std::string authority = rest.substr(0, end);
    // Text before an "@" is user information, not the host: "localhost:80@other" would lead to
    // "other".
    if (authority.find('@') != std::string::npos)
        return false;
    std::string host = authority;
    std::string port;
    // An IPv6 host contains colons itself, so it is split at the bracket: "[::1]:8080" gives host
    // "[::1]" and port ":8080".
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string::npos)
            return false;
        host = authority.substr(0, close + 1);
        port = authority.substr(close + 1);
    } else if (std::size_t colon = authority.find(':'); colon != std::string::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon);
    }
    if (!port.empty()) {
        // The port still has its colon here, so a size of 2 to 6 means one to five digits. An
        // authority ending in a bare colon is refused.
        if (port.size() < 2 || port.size() > 6 || port[0] != ':' ||
            !std::all_of(port.begin() + 1, port.end(), ::isdigit)) {
            return false;
        }
    }
    return host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

// The order of checks decides how an error is reported. Until both the client id and the redirect
// address have passed, errors come back as a page with a status, so nothing is sent to an
// unchecked address; after that each refusal is a redirect to the client. A code is stored only
// when all checks have passed.
OAuthProvider::Approval OAuthProvider::authorize(const QueryItems& query,
                                                 const std::string& memberId,
                                                 const std::string& email, Clock::time_point now,
                                                 bool declined) {
    Approval approval;
    std::string clientId = item(query, "client_id").value_or("");
    if (!Crypto::constantTimeEquals(clientId, clientId_)) {
        approval.status = 401;
        approval.error = "invalid_client: The OAuth client was not found.";
        return approval;
    }
    std::string redirectUri = item(query, "redirect_uri").value_or("");
    if (!isLoopbackRedirect(redirectUri)) {
        approval.status = 400;
        approval.error =
            "invalid_request: redirect_uri must be a loopback address of this desktop client.";
        return approval;
    }
    // Kept optional so that the client gets its state back unchanged when it sent one, even an
    // empty one, and gets none otherwise.
    std::optional<std::string> state = item(query, "state");
    // Fills the shared approval and returns a copy; the status keeps its default of 302.
    auto refuse = [&](const std::string& error, const std::string& description) {
        QueryItems reply = {{"error", error}, {"error_description", description}};
        if (state)
            reply.push_back({"state", *state});
        approval.redirect = true;
        approval.location = withQuery(redirectUri, reply);
        return approval;
    };
    if (declined) {
        return refuse("access_denied", "The member declined the sign-in");
    }
    if (item(query, "response_type").value_or("") != "code") {
        return refuse("unsupported_response_type", "response_type must be code");
    }
    std::string challenge = item(query, "code_challenge").value_or("");
    // An S256 challenge is a 32-byte digest, and 256 bits at 6 bits a character take 43 characters
    // without padding. pkceText alone would allow up to 128.
    if (!pkceText(challenge) || challenge.size() != 43) {
        return refuse("invalid_request", "code_challenge is missing or malformed");
    }
    if (item(query, "code_challenge_method").value_or("") != "S256") {
        return refuse("invalid_request", "code_challenge_method must be S256");
    }
    std::string scope = item(query, "scope").value_or("");
    std::vector<std::string> scopes;
    std::istringstream words(scope);
    // Extraction skips runs of whitespace, so extra spaces make no empty scopes.
    for (std::string word; words >> word;) scopes.push_back(word);
    auto has = [&](const char* name) {
        return std::find(scopes.begin(), scopes.end(), name) != scopes.end();
    };
    // all_of is true for an empty list; the tests for openid and email below are what refuse an
    // empty scope.
    bool known = std::all_of(scopes.begin(), scopes.end(), [](const std::string& name) {
        return name == "openid" || name == "email" || name == "profile";
    });
    if (!has("openid") || !has("email") || !known) {
        return refuse("invalid_scope", "scope must hold openid and email (and may hold profile)");
    }
    std::string code = "4/" + Crypto::base64Url(Crypto::randomBytes(32));
    // The grant keeps what exchange has to compare (redirect address, challenge, expiry) and what
    // it puts into the tokens (scope, member, email).
    codes_[code] = {redirectUri, challenge, scope, memberId, email, now + kCodeLifetime};
    QueryItems reply = {{"code", code}};
    if (state)
        reply.push_back({"state", *state});
    reply.push_back({"scope", scope});
    approval.redirect = true;
    approval.location = withQuery(redirectUri, reply);
    return approval;
}

// Client authentication comes first, before the code is looked up, so a caller with wrong
// credentials cannot use up someone else's code. The grant type and a missing code are also
// refused while the grant is still stored. Once the grant is taken out, a failed check means that
// the client has to sign in again.
OAuthProvider::TokenReply OAuthProvider::exchange(const std::string& authorizationHeader,
                                                  const QueryItems& form, Clock::time_point now) {
    TokenReply reply;
    auto fail = [&](int status, const std::string& error, const std::string& description) {
        reply.status = status;
        reply.body = errorBody(error, description);
        reply.challenge = error == "invalid_client";
        return reply;
    };
    const std::string basic = "Basic ";
    if (authorizationHeader.rfind(basic, 0) != 0) {
        return fail(401, "invalid_client", "Client authentication by HTTP Basic is required.");
    }
    std::optional<std::string> credentials =
        Crypto::base64Decode(authorizationHeader.substr(basic.size()));
    // A failed decode and a missing colon both end as npos, so one test below handles them.
    std::size_t colon = credentials ? credentials->find(':') : std::string::npos;
    if (colon == std::string::npos) {
        return fail(401, "invalid_client", "Malformed client credentials.");
    }
    // OAuth form-encodes the id and the secret before joining them, so the split at the first
    // colon must come before decoding; an encoded colon (%3A) in the id then stays part of the id.
    std::string id = UrlCodec::decode(credentials->substr(0, colon), true);
    std::string secret = UrlCodec::decode(credentials->substr(colon + 1), true);
    // Both comparisons run before either result is used, so the time taken does not show which one
    // failed.
    bool idMatches = Crypto::constantTimeEquals(id, clientId_);
    bool secretMatches = Crypto::constantTimeEquals(secret, clientSecret_);
    if (!idMatches || !secretMatches) {
        return fail(401, "invalid_client", "Unauthorized client credentials.");
    }
    if (item(form, "grant_type").value_or("") != "authorization_code") {
        return fail(400, "unsupported_grant_type", "grant_type must be authorization_code");
    }
    std::string code = item(form, "code").value_or("");
    if (code.empty())
        return fail(400, "invalid_request", "code is missing");
    auto found = codes_.find(code);
    if (found == codes_.end()) {
        return fail(400, "invalid_grant", "The code is unknown or was already used.");
    }
    // A code is spent by any exchange that presents it, so a verifier cannot be guessed.
    Grant grant = found->second;
    // The grant was copied out first because erasing invalidates the iterator.
    codes_.erase(found);
    if (now > grant.expires)
        return fail(400, "invalid_grant", "The code has expired.");
    if (item(form, "redirect_uri").value_or("") != grant.redirectUri) {
        return fail(400, "invalid_grant", "redirect_uri does not match the authorization request");
    }
    std::string verifier = item(form, "code_verifier").value_or("");
    // This is the PKCE proof: hashing the verifier sent now must give the challenge stored by
    // authorize, which ties the exchange to whoever began the sign-in.
    if (!pkceText(verifier) ||
        !Crypto::constantTimeEquals(Crypto::base64Url(Crypto::sha256(verifier)), grant.challenge)) {
        return fail(400, "invalid_grant", "code_verifier does not match the code_challenge");
    }
    nlohmann::ordered_json claims;
    claims["iss"] = issuer_;
    claims["azp"] = clientId_;
    claims["aud"] = clientId_;
    claims["sub"] = grant.memberId;
    claims["email"] = grant.email;
    claims["email_verified"] = true;
    claims["iat"] = seconds(now);
    // With iat 1000, exp is 4599.
    claims["exp"] = seconds(now) + kTokenLifetimeSeconds;
    // The access token is random text and is not stored here, so this class has no way to look it
    // up later; the ID token is the one that can be checked.
    reply.body["access_token"] = "ya29." + Crypto::base64Url(Crypto::randomBytes(32));
    reply.body["expires_in"] = kTokenLifetimeSeconds;
    reply.body["scope"] = grant.scope;
    reply.body["token_type"] = "Bearer";
    reply.body["id_token"] = signer_.sign(claims);
    return reply;
}

// The signature is checked first, and the claims are read only from a token that passed. It must
// then name this client and issuer, be unexpired and have a text subject.
std::optional<nlohmann::json> OAuthProvider::verifyIdToken(const std::string& token,
                                                           Clock::time_point now) const {
    std::optional<nlohmann::json> claims = signer_.verify(token);
    if (!claims)
        return std::nullopt;
    // On a non-const object, operator[] adds a null for a missing claim, so an absent aud, exp or
    // sub fails its type test below.
    const nlohmann::json& aud = (*claims)["aud"];
    // JWT allows the audience to be one string or an array of them.
    bool forClient = (aud.is_string() && aud == clientId_) ||
                     (aud.is_array() && std::find(aud.begin(), aud.end(), clientId_) != aud.end());
    // The token is already refused in the second that exp names: with exp 4599 it passes at 4598
    // and fails at 4599.
    if (!forClient || claims->value("iss", "") != issuer_ ||
        !(*claims)["exp"].is_number_integer() ||
        (*claims)["exp"].get<std::int64_t>() <= seconds(now) || !(*claims)["sub"].is_string()) {
        return std::nullopt;
    }
    return claims;
}

}  // namespace tandrel::standin
