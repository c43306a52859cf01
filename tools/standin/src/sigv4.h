#pragma once

#include <string>
#include <string_view>

namespace tandrel::standin {

// AWS Signature Version 4 as used by browser-based POST uploads: the signing key derived from
// the secret and the credential scope, and the signature over the Base64 policy.
class SigV4 {
  public:
    static constexpr std::string_view kAlgorithm = "AWS4-HMAC-SHA256";

    static std::string signingKey(std::string_view secret, std::string_view date,
                                  std::string_view region, std::string_view service);
    static std::string postSignature(std::string_view secret, std::string_view date,
                                     std::string_view region, std::string_view service,
                                     std::string_view policyBase64);
};

}  // namespace tandrel::standin
