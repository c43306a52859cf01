/*
 * Makes and checks the signed policies that let a browser-style form POST upload one object to a
 * bucket. presign builds the policy and returns the form fields that go with it; check takes the
 * fields of an upload, verifies the credential, date and signature, and only then decodes the
 * policy and passes it to checkConditions. That method compares the form with each condition and
 * returns the key and the size limits to the caller. No policy is remembered between the two
 * sides: what was granted travels in the form, protected by the signature.
 */
#include "post_policy.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "ascii_text.h"
#include "crypto.h"
#include "sigv4.h"

namespace tandrel::standin {

namespace {

using Clock = std::chrono::system_clock;

// Field names are compared without regard to case, and the first match wins. An absent field gives
// nothing, which differs from an empty value.
std::optional<std::string> field(const FormFields& fields, const std::string& name) {
    std::string wanted = asciiLower(name);
    for (const auto& [fieldName, value] : fields) {
        if (asciiLower(fieldName) == wanted)
            return value;
    }
    return std::nullopt;
}

// Leaves ok alone; checkConditions sets it to true as its last act.
PostPolicyCheck refusal(std::string code, std::string message) {
    PostPolicyCheck result;
    result.code = std::move(code);
    result.message = std::move(message);
    return result;
}

PostPolicyCheck conditionFailed(const nlohmann::json& condition) {
    // The failed condition is added as JSON so that the client can see which one it was.
    return refusal("AccessDenied",
                   "Invalid according to Policy: Policy Condition failed: " + condition.dump());
}

// Form fields that the policy does not have to name.
bool exemptField(const std::string& lowerName) {
    // The policy and its signature cannot be named inside the policy, since both are made from its
    // finished text.
    return lowerName == "policy" || lowerName == "x-amz-signature" || lowerName == "file" ||
           lowerName.rfind("x-ignore-", 0) == 0;
}

bool validAmzDate(const std::string& text) {
    // Checks the shape YYYYMMDDTHHMMSSZ, 16 characters with T at index 8 and Z at index 15. The
    // ranges of month, day and time are not looked at.
    if (text.size() != 16 || text[8] != 'T' || text[15] != 'Z')
        return false;
    for (std::size_t i = 0; i < 15; ++i) {
        if (i != 8 && !std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

}  // namespace

PostPolicy::PostPolicy(std::string accessKeyId, std::string secret, std::string region,
                       std::string bucket)
    : accessKeyId_(std::move(accessKeyId)),
      secret_(std::move(secret)),
      region_(std::move(region)),
      bucket_(std::move(bucket)) {}

// The fields returned here must pass check unchanged. Each of them except the policy and the
// signature therefore has a condition in the policy, because checkConditions refuses fields that
// no condition names; a field added here needs a condition as well.
nlohmann::ordered_json PostPolicy::presign(const std::string& key, std::uint64_t maxLength,
                                           Clock::time_point now,
                                           std::chrono::seconds lifetime) const {
    std::string amzDate = formatAmzDate(now);
    // The first eight characters are the day, which goes into both the credential and the
    // signature.
    std::string day = amzDate.substr(0, 8);
    std::string credential = accessKeyId_ + "/" + day + "/" + region_ + "/s3/aws4_request";
    // The braces decide the JSON shape: a doubled pair makes an object with one member, which asks
    // for an exact match, while a flat list of three makes an array led by its operator. The
    // bucket has a condition but no form field, as check receives it separately.
    nlohmann::ordered_json policy = {
        {"expiration", formatIsoTime(now + lifetime)},
        {"conditions", nlohmann::ordered_json::array({
                           {{"bucket", bucket_}},
                           {"eq", "$key", key},
                           {{"x-amz-server-side-encryption", "AES256"}},
                           {{"x-amz-credential", credential}},
                           {{"x-amz-algorithm", SigV4::kAlgorithm}},
                           {{"x-amz-date", amzDate}},
                           {"content-length-range", 0, maxLength},
                       })},
    };
    // The signature covers this Base64 text and not the JSON, so check can verify the received
    // text as it is, without having to reproduce the same member order or spacing.
    std::string policyBase64 = Crypto::base64(policy.dump());
    nlohmann::ordered_json fields;
    fields["key"] = key;
    fields["x-amz-server-side-encryption"] = "AES256";
    fields["policy"] = policyBase64;
    fields["x-amz-credential"] = credential;
    fields["x-amz-algorithm"] = SigV4::kAlgorithm;
    fields["x-amz-date"] = amzDate;
    fields["x-amz-signature"] = SigV4::postSignature(secret_, day, region_, "s3", policyBase64);
    return fields;
}

// Runs from the cheap form checks to the signature and then the policy, and returns at the first
// failure with an S3-style error code. The policy is not decoded until the signature shows that it
// was made with the secret.
PostPolicyCheck PostPolicy::check(const FormFields& fields, const std::string& bucket,
                                  Clock::time_point now) const {
    // The later code dereferences the result of field for these names without testing it, so a
    // name must not be dropped from this list while it is still read that way.
    for (const char* required : {"key", "policy", "x-amz-algorithm", "x-amz-credential",
                                 "x-amz-date", "x-amz-signature"}) {
        if (!field(fields, required)) {
            return refusal(
                "InvalidArgument",
                std::string("Bucket POST must contain a field named '") + required + "'.");
        }
    }
    if (*field(fields, "x-amz-algorithm") != SigV4::kAlgorithm) {
        return refusal("InvalidArgument", "Only the AWS4-HMAC-SHA256 algorithm is supported.");
    }
    std::vector<std::string> scope;
    {
        std::string credential = *field(fields, "x-amz-credential");
        std::size_t start = 0;
        // Splits at each slash and keeps empty parts: "ID/20300105/eu-west-1/s3/aws4_request"
        // gives five, and a doubled slash makes six, which is refused.
        for (std::size_t slash; (slash = credential.find('/', start)) != std::string::npos;
             start = slash + 1) {
            scope.push_back(credential.substr(start, slash - start));
        }
        // The last part has no slash after it, so the loop leaves it for this line.
        scope.push_back(credential.substr(start));
    }
    if (scope.size() != 5 || scope[3] != "s3" || scope[4] != "aws4_request") {
        return refusal("InvalidArgument", "Error parsing the X-Amz-Credential parameter.");
    }
    if (!Crypto::constantTimeEquals(scope[0], accessKeyId_)) {
        return refusal("InvalidAccessKeyId",
                       "The AWS Access Key Id you provided does not exist in our records.");
    }
    // The region must match before the signature is computed, since the signature is made with the
    // configured region and a different one would only show up as a mismatch.
    if (scope[2] != region_) {
        return refusal("AuthorizationHeaderMalformed",
                       "The region '" + scope[2] + "' is wrong; expecting '" + region_ + "'.");
    }
    std::string amzDate = *field(fields, "x-amz-date");
    // The day must agree with the credential, because that day is part of the signing input:
    // 20300105T101500Z goes with 20300105.
    if (!validAmzDate(amzDate) || amzDate.substr(0, 8) != scope[1]) {
        return refusal("InvalidArgument",
                       "X-Amz-Date must be in the ISO8601 basic format and match the "
                       "credential date.");
    }
    std::string policyBase64 = *field(fields, "policy");
    std::string expected = SigV4::postSignature(secret_, scope[1], region_, "s3", policyBase64);
    // The received signature is lowered first, so upper-case hex digits are accepted too.
    if (!Crypto::constantTimeEquals(asciiLower(*field(fields, "x-amz-signature")), expected)) {
        return refusal("SignatureDoesNotMatch",
                       "The request signature we calculated does not match the signature you "
                       "provided. Check your key and signing method.");
    }
    std::optional<std::string> policyText = Crypto::base64Decode(policyBase64);
    // Text that is not Base64 gives a null value and broken JSON a discarded one; neither is an
    // object, so both fall into the refusal below.
    nlohmann::json policy =
        policyText ? nlohmann::json::parse(*policyText, nullptr, false) : nlohmann::json();
    // checkConditions relies on these tests: it reads both members through a const reference,
    // where operator[] on a missing key is undefined.
    if (!policy.is_object() || !policy.contains("expiration") ||
        !policy["expiration"].is_string() || !policy.contains("conditions") ||
        !policy["conditions"].is_array()) {
        return refusal("InvalidPolicyDocument",
                       "Invalid Policy: Invalid JSON or missing expiration and conditions.");
    }
    return checkConditions(policy, fields, bucket, now);
}

// Works in two passes. The first goes through the conditions, stops at one that is malformed or
// not met, and collects the field names they cover; the second goes through the form and refuses
// fields that were not covered. So the policy limits both the values and the set of fields.
// Expects a policy whose members check has already tested.
PostPolicyCheck PostPolicy::checkConditions(const nlohmann::json& policy, const FormFields& fields,
                                            const std::string& bucket,
                                            Clock::time_point now) const {
    std::optional<Clock::time_point> expiration = parseIsoTime(policy["expiration"]);
    if (!expiration) {
        return refusal("InvalidPolicyDocument", "Invalid Policy: Invalid 'expiration' value.");
    }
    // The moment of expiry itself still counts as valid.
    if (now > *expiration) {
        return refusal("AccessDenied", "Invalid according to Policy: Policy expired.");
    }
    PostPolicyCheck result;
    std::vector<std::string> covered;
    // The bucket is taken from the caller's argument, not from the form, so a form field with that
    // name cannot satisfy the condition.
    auto valueOf = [&](const std::string& name) -> std::optional<std::string> {
        if (name == "bucket")
            return bucket;
        return field(fields, name);
    };
    for (const nlohmann::json& condition : policy["conditions"]) {
        if (condition.is_object()) {
            // The object form, such as {"bucket": "b"}, holds exactly one name and demands an
            // equal value.
            if (condition.size() != 1 || !condition.begin().value().is_string()) {
                return refusal("InvalidPolicyDocument",
                               "Invalid Policy: Invalid Simple-Condition: " + condition.dump());
            }
            std::string name = asciiLower(condition.begin().key());
            std::optional<std::string> value = valueOf(name);
            if (!value || *value != condition.begin().value().get<std::string>()) {
                return conditionFailed(condition);
            }
            covered.push_back(name);
            continue;
        }
        if (!condition.is_array() || condition.size() != 3 || !condition[0].is_string()) {
            return refusal("InvalidPolicyDocument",
                           "Invalid Policy: Invalid condition: " + condition.dump());
        }
        std::string op = asciiLower(condition[0]);
        if (op == "content-length-range") {
            // Parsed JSON numbers are unsigned when they are whole and not negative, so -1 and 1.5
            // are refused here.
            if (!condition[1].is_number_unsigned() || !condition[2].is_number_unsigned()) {
                return refusal("InvalidPolicyDocument",
                               "Invalid Policy: Invalid content-length-range: " + condition.dump());
            }
            // The limits are only handed on in the result; the length of the upload is not known
            // here and is left for the caller to compare.
            result.minLength = condition[1].get<std::uint64_t>();
            result.maxLength = condition[2].get<std::uint64_t>();
            continue;
        }
        // The array form refers to a field with a leading "$", as in ["eq", "$key", "a.png"];
        // without it the condition counts as malformed.
        if ((op != "eq" && op != "starts-with") || !condition[1].is_string() ||
            !condition[2].is_string() || condition[1].get<std::string>().rfind('$', 0) != 0) {
            return refusal("InvalidPolicyDocument",
                           "Invalid Policy: Invalid condition: " + condition.dump());
        }
        // Drops the "$" and lowers the rest, so "$Key" is looked up and recorded as "key".
        std::string name = asciiLower(condition[1].get<std::string>().substr(1));
        std::string operand = condition[2];
        std::optional<std::string> value = valueOf(name);
        // rfind with position 0 tests for a prefix: "user/" accepts "user/a.png". An empty prefix
        // accepts any value, but the field must still be present.
        bool met = value && (op == "eq" ? *value == operand : value->rfind(operand, 0) == 0);
        if (!met)
            return conditionFailed(condition);
        covered.push_back(name);
    }
    for (const auto& [name, value] : fields) {
        std::string lowerName = asciiLower(name);
        if (exemptField(lowerName))
            continue;
        // Names were lowered when they were recorded, so the lowered form name is the one to look
        // for.
        if (std::find(covered.begin(), covered.end(), lowerName) == covered.end()) {
            return refusal("AccessDenied",
                           "Invalid according to Policy: Extra input fields: " + name);
        }
    }
    result.ok = true;
    // The key is present, since check required it before calling.
    result.key = *field(fields, "key");
    return result;
}

// Reads a UTC time such as "2030-01-05T10:15:00Z", with or without three digits of milliseconds,
// and returns nothing for other shapes. It reads what formatIsoTime writes.
std::optional<Clock::time_point> PostPolicy::parseIsoTime(const std::string& text) {
    std::tm tm{};
    int millis = 0;
    char zone = 0;
    int consumed = 0;
    // %n stores how many characters were read and does not count towards the six. It is 19 for a
    // full-width time, which leaves "Z" or ".250Z" as the rest.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                    &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &consumed) != 6) {
        return std::nullopt;
    }
    std::string rest = text.substr(consumed);
    // Five characters are the point, three digits and the zone. A rest such as ".25Z" matches
    // neither branch, so zone stays 0 and the test below refuses it.
    if (rest.size() == 5 && rest[0] == '.') {
        if (std::sscanf(rest.c_str(), ".%3d%c", &millis, &zone) != 2)
            return std::nullopt;
    } else if (rest.size() == 1) {
        zone = rest[0];
    }
    // Second 60 is let through for leap seconds.
    if (zone != 'Z' || tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 ||
        tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 60) {
        return std::nullopt;
    }
    // struct tm counts years from 1900 and months from 0, so 2030-01 becomes 130 and 0.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // timegm reads the fields as UTC; mktime would shift the result by the local time zone.
    std::time_t seconds = timegm(&tm);
    return Clock::from_time_t(seconds) + std::chrono::milliseconds(millis);
}

std::string PostPolicy::formatIsoTime(Clock::time_point time) {
    std::time_t seconds = Clock::to_time_t(time);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() %
        1000;
    if (millis < 0)
        millis += 1000;
    char text[64];
    // Milliseconds are padded to three digits, which parseIsoTime needs: 7 is written as ".007Z".
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(millis));
    return text;
}

std::string PostPolicy::formatAmzDate(Clock::time_point time) {
    std::time_t seconds = Clock::to_time_t(time);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    // The text takes 16 characters and a terminator, so 20 bytes are enough for four-digit years.
    char text[20];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

}  // namespace tandrel::standin
