#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

typedef struct evp_pkey_st EVP_PKEY;

namespace tandrel::standin {

// Signs and checks RS256 JSON Web Tokens with an RSA key made when the stand-in starts.
class JwtSigner {
  public:
    explicit JwtSigner(std::string keyId);
    ~JwtSigner();
    JwtSigner(const JwtSigner&) = delete;
    JwtSigner& operator=(const JwtSigner&) = delete;

    std::string sign(const nlohmann::ordered_json& claims) const;
    // The claims of a token with a valid signature by this key, or nothing.
    std::optional<nlohmann::json> verify(const std::string& token) const;
    // The public key as a JSON Web Key Set.
    nlohmann::ordered_json keySet() const;

  private:
    std::string keyId_;
    EVP_PKEY* key_ = nullptr;
};

}  // namespace tandrel::standin
