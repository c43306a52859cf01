#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace tandrel::standin {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Outcome of checking an upload form against its signed POST policy. On success it carries the
// size range that the file itself must then meet.
struct PostPolicyCheck {
    bool ok = false;
    std::string code;
    std::string message;
    std::string key;
    std::uint64_t minLength = 0;
    std::uint64_t maxLength = UINT64_MAX;
};

// Issues and checks S3-style POST policies signed with Signature Version 4, for one bucket
// and one set of credentials.
class PostPolicy {
  public:
    PostPolicy(std::string accessKeyId, std::string secret, std::string region, std::string bucket);

    const std::string& bucket() const { return bucket_; }

    // The form fields for uploading exactly `key` with a size of at most `maxLength` bytes,
    // valid for `lifetime` from `now`.
    nlohmann::ordered_json presign(const std::string& key, std::uint64_t maxLength,
                                   std::chrono::system_clock::time_point now,
                                   std::chrono::seconds lifetime) const;

    // Checks the fields that came before the file part of a form posted to `bucket`.
    PostPolicyCheck check(const FormFields& fields, const std::string& bucket,
                          std::chrono::system_clock::time_point now) const;

    static std::optional<std::chrono::system_clock::time_point> parseIsoTime(
        const std::string& text);
    static std::string formatIsoTime(std::chrono::system_clock::time_point time);
    static std::string formatAmzDate(std::chrono::system_clock::time_point time);

  private:
    PostPolicyCheck checkConditions(const nlohmann::json& policy, const FormFields& fields,
                                    const std::string& bucket,
                                    std::chrono::system_clock::time_point now) const;

    std::string accessKeyId_;
    std::string secret_;
    std::string region_;
    std::string bucket_;
};

}  // namespace tandrel::standin
