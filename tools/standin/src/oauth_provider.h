#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "url_codec.h"

namespace tandrel::standin {

class JwtSigner;

// The OAuth 2.0 authorization-code provider with PKCE that stands in for Google: it approves
// the demo member at once, exchanges one-time codes for tokens and signs ID tokens for the
// configured desktop client.
class OAuthProvider {
  public:
    using Clock = std::chrono::system_clock;

    OAuthProvider(std::string clientId, std::string clientSecret, std::string issuer,
                  const JwtSigner& signer);

    struct Approval {
        // A redirect to the client (with a code or an error), or, when the client or the
        // redirect address cannot be trusted, an error page with `status`.
        bool redirect = false;
        std::string location;
        int status = 302;
        std::string error;
    };
    // `declined`: the member refuses on the page; the client gets "access_denied".
    Approval authorize(const QueryItems& query, const std::string& memberId,
                       const std::string& email, Clock::time_point now, bool declined = false);

    struct TokenReply {
        int status = 200;
        nlohmann::ordered_json body;
        bool challenge = false;  // answer with WWW-Authenticate
    };
    TokenReply exchange(const std::string& authorizationHeader, const QueryItems& form,
                        Clock::time_point now);

    // Claims of an ID token that this provider signed for the configured client and that has
    // not expired.
    std::optional<nlohmann::json> verifyIdToken(const std::string& token,
                                                Clock::time_point now) const;

    void clear() { codes_.clear(); }

    static bool isLoopbackRedirect(const std::string& address);

  private:
    struct Grant {
        std::string redirectUri;
        std::string challenge;
        std::string scope;
        std::string memberId;
        std::string email;
        Clock::time_point expires;
    };

    std::string clientId_;
    std::string clientSecret_;
    std::string issuer_;
    const JwtSigner& signer_;
    std::map<std::string, Grant> codes_;
};

}  // namespace tandrel::standin
