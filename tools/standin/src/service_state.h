#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "account_store.h"
#include "chat_cipher.h"
#include "fault_rules.h"
#include "feed_store.h"
#include "jwt_signer.h"
#include "oauth_provider.h"
#include "object_store.h"
#include "post_policy.h"
#include "request_log.h"
#include "seed_data.h"
#include "standin_settings.h"

namespace tandrel::standin {

// Everything the stand-in knows. `mutex` guards the mutable service data (accounts and
// tokens, feeds, created tasks, delivered messages, OAuth codes, the adjustable settings); the object store,
// fault rules and request log guard themselves.
class ServiceState {
  public:
    static constexpr const char* kBucket = "tandrel-uploads";
    static constexpr std::uint64_t kMaxUploadBytes = 5ULL * 1024 * 1024 * 1024;

    ServiceState(StandinSettings settings, std::string origin,
                 const std::filesystem::path& dataDir);

    // Back to the seed state: tokens, read marks, tasks, messages, codes, uploads, faults, log and
    // settings.
    void reset();

    nlohmann::ordered_json adjustableSettings() const;           // call with `mutex` held
    void adjustSettings(const nlohmann::ordered_json& changes);  // call with `mutex` held

    const StandinSettings settings;
    const std::string origin;
    const std::string storageUrl;

    std::mutex mutex;
    SeedData seed;
    AccountStore accounts;
    FeedStore feeds;
    nlohmann::ordered_json tasks = nlohmann::ordered_json::array();
    // Delivered chat messages, decrypted: {"conversation_id", "message"} per conversation.
    nlohmann::ordered_json messages = nlohmann::ordered_json::array();
    std::string desktopVersion;
    std::chrono::seconds presignLifetime;
    // The member declines on the authorization page: the redirect carries "access_denied".
    bool oauthAccessDenied = false;
    // Storage checks the policy and discards the file instead of keeping it (for measuring
    // the uploader, not the disk).
    bool storageSink = false;

    ObjectStore objects;
    const PostPolicy policy;
    const JwtSigner signer;
    OAuthProvider oauth;
    const ChatCipher cipher;
    FaultRules faults;
    RequestLog log;

  private:
    void seedAccounts();
};

}  // namespace tandrel::standin
