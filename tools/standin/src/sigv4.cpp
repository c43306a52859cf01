/*
 * Derives the signing key by chaining HMAC-SHA256: each result becomes the key of the next step,
 * over date, region, service and finally the literal "aws4_request". The signature is the HMAC of
 * the Base64 policy text as given, not of its decoded JSON, and only this last result is turned
 * into hex.
 */
#include "sigv4.h"

#include "crypto.h"

namespace tandrel::standin {

std::string SigV4::signingKey(std::string_view secret, std::string_view date,
                              std::string_view region, std::string_view service) {
    std::string dateKey = Crypto::hmacSha256("AWS4" + std::string(secret), date);
    std::string regionKey = Crypto::hmacSha256(dateKey, region);
    std::string serviceKey = Crypto::hmacSha256(regionKey, service);
    return Crypto::hmacSha256(serviceKey, "aws4_request");
}

std::string SigV4::postSignature(std::string_view secret, std::string_view date,
                                 std::string_view region, std::string_view service,
                                 std::string_view policyBase64) {
    return Crypto::hex(Crypto::hmacSha256(signingKey(secret, date, region, service), policyBase64));
}

}  // namespace tandrel::standin
