/*
 * Signs and verifies RS256 tokens with an RSA key pair made at construction, and publishes the
 * public half. sign joins three base64url parts with dots; verify takes that form apart and checks
 * the signature before it parses the claims. The pair lives as long as the object, so a token
 * signed by another instance does not verify here, even under the same key id.
 */
#include "jwt_signer.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <stdexcept>
#include <vector>

#include "crypto.h"

namespace tandrel::standin {

namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// The null pointer makes OpenSSL allocate the number, so it has to be freed here. The bytes come
// out big-endian without leading zeros, as a JSON Web Key needs them: an exponent of 65537 gives
// the three bytes 1, 0, 1.
std::string bigNumber(EVP_PKEY* key, const char* name) {
    BIGNUM* number = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &number) != 1)
        throw std::runtime_error("RSA key");
    std::string bytes(static_cast<std::size_t>(BN_num_bytes(number)), '\0');
    BN_bn2bin(number, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(number);
    return bytes;
}

}  // namespace

JwtSigner::JwtSigner(std::string keyId) : keyId_(std::move(keyId)) {
    key_ = EVP_RSA_gen(2048);
    if (!key_)
        throw std::runtime_error("could not make an RSA key");
}

JwtSigner::~JwtSigner() {
    EVP_PKEY_free(key_);
}

std::string JwtSigner::sign(const nlohmann::ordered_json& claims) const {
    nlohmann::ordered_json header;
    header["alg"] = "RS256";
    header["kid"] = keyId_;
    header["typ"] = "JWT";
    std::string input = Crypto::base64Url(header.dump()) + "." + Crypto::base64Url(claims.dump());
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::size_t length = 0;
    // With a null buffer, EVP_DigestSign only reports the space a signature needs, 256 bytes for a
    // 2048-bit key; the call further down does the signing.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key_) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length,
                       reinterpret_cast<const unsigned char*>(input.data()), input.size()) != 1) {
        throw std::runtime_error("could not sign a token");
    }
    std::string signature(length, '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(input.data()), input.size()) != 1) {
        throw std::runtime_error("could not sign a token");
    }
    // The signing call sets length to the bytes really written, which may be fewer than were
    // reserved.
    signature.resize(length);
    return input + "." + Crypto::base64Url(signature);
}

std::optional<nlohmann::json> JwtSigner::verify(const std::string& token) const {
    std::size_t first = token.find('.');
    std::size_t second = first == std::string::npos ? first : token.find('.', first + 1);
    // Exactly two dots are required: "a.b.c" goes on, while "a.b" and "a.b.c.d" are refused.
    if (second == std::string::npos || token.find('.', second + 1) != std::string::npos) {
        return std::nullopt;
    }
    std::optional<std::string> headerText = Crypto::base64UrlDecode(token.substr(0, first));
    std::optional<std::string> claimsText =
        Crypto::base64UrlDecode(token.substr(first + 1, second - first - 1));
    std::optional<std::string> signature = Crypto::base64UrlDecode(token.substr(second + 1));
    if (!headerText || !claimsText || !signature)
        return std::nullopt;
    nlohmann::json header = nlohmann::json::parse(*headerText, nullptr, false);
    // The algorithm is fixed, so a token cannot choose through its header how it is checked. The
    // key id must be the one that sign writes.
    if (!header.is_object() || header.value("alg", "") != "RS256" ||
        header.value("kid", "") != keyId_) {
        return std::nullopt;
    }
    // The signature covers the encoded text as received; encoding the decoded parts again might
    // give different bytes.
    std::string input = token.substr(0, second);
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context ||
        EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key_) != 1 ||
        EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature->data()),
                         signature->size(), reinterpret_cast<const unsigned char*>(input.data()),
                         input.size()) != 1) {
        return std::nullopt;
    }
    nlohmann::json claims = nlohmann::json::parse(*claimsText, nullptr, false);
    if (!claims.is_object())
        return std::nullopt;
    // The signature is all that has been checked: the values of the claims, an expiry time
    // included, are left to the caller.
    return claims;
}

nlohmann::ordered_json JwtSigner::keySet() const {
    nlohmann::ordered_json key;
    key["kty"] = "RSA";
    key["alg"] = "RS256";
    key["use"] = "sig";
    key["kid"] = keyId_;
    key["n"] = Crypto::base64Url(bigNumber(key_, OSSL_PKEY_PARAM_RSA_N));
    key["e"] = Crypto::base64Url(bigNumber(key_, OSSL_PKEY_PARAM_RSA_E));
    // The explicit array keeps "keys" a list although it holds a single key.
    return {{"keys", nlohmann::ordered_json::array({key})}};
}

}  // namespace tandrel::standin
