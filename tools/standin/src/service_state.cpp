#include "service_state.h"

#include "api_error.h"
#include "crypto.h"

namespace tandrel::standin {

namespace {

constexpr std::chrono::seconds kDefaultPresignLifetime{3600};

}  // namespace

// Members are initialised in the order the header declares them, and several read earlier ones:
// storageUrl needs origin, feeds needs seed and oauth needs signer. The parameter names differ
// from the members so that settings.desktopVersion reads the member, not the moved-from argument.
ServiceState::ServiceState(StandinSettings settingsIn, std::string originIn,
                           const std::filesystem::path& dataDir)
    : settings(std::move(settingsIn)),
      origin(std::move(originIn)),
      storageUrl(origin + "/storage/" + kBucket),
      seed(origin),
      feeds(seed),
      desktopVersion(settings.desktopVersion),
      presignLifetime(kDefaultPresignLifetime),
      objects(dataDir / "objects"),
      // The storage secret lives only in this process: nobody else signs upload policies.
      policy("AKIA" + Crypto::hex(Crypto::randomBytes(8)).substr(0, 16), Crypto::randomHex(20),
             "us-east-1", kBucket),
      signer("standin-" + Crypto::randomHex(4)),
      oauth(settings.googleClientId, settings.googleClientSecret, origin, signer),
      cipher(settings.chatCipherKey) {
    seedAccounts();
}

// Starts from an empty store, so tokens issued since are dropped too; reset calls it with `mutex`
// held.
void ServiceState::seedAccounts() {
    accounts = AccountStore();
    accounts.addAccount(SeedPeople::kDemoMemberId, SeedPeople::kDemoMemberEmail,
                        settings.demoPassword);
    accounts.addAccount(SeedPeople::kSecondMemberId, SeedPeople::kSecondMemberEmail,
                        settings.demoPassword);
}

void ServiceState::reset() {
    {
        std::lock_guard lock(mutex);
        seedAccounts();
        feeds = FeedStore(seed);
        tasks = nlohmann::ordered_json::array();
        messages = nlohmann::ordered_json::array();
        desktopVersion = settings.desktopVersion;
        presignLifetime = kDefaultPresignLifetime;
        oauthAccessDenied = false;
        storageSink = false;
        oauth.clear();
    }
    // Outside the lock because these three guard themselves, so other threads do not see the whole
    // reset as one step.
    objects.clear();
    faults.clear();
    log.clear();
}

nlohmann::ordered_json ServiceState::adjustableSettings() const {
    nlohmann::ordered_json out;
    out["desktop_version"] = desktopVersion;
    out["presign_expires_in"] = presignLifetime.count();
    out["oauth_access_denied"] = oauthAccessDenied;
    out["storage_sink"] = storageSink;
    return out;
}

void ServiceState::adjustSettings(const nlohmann::ordered_json& changes) {
    // Checks every entry before applying one, so a rejected request changes nothing:
    // {"storage_sink": true, "presign_expires_in": "60"} throws and leaves storage_sink as it was.
    for (const auto& [name, value] : changes.items()) {
        bool valid = (name == "desktop_version" && value.is_string()) ||
                     (name == "presign_expires_in" && value.is_number_integer()) ||
                     ((name == "oauth_access_denied" || name == "storage_sink") &&
                      value.is_boolean());
        if (!valid)
            throw ApiError(400, "Unknown or malformed setting: " + name);
    }
    if (changes.contains("desktop_version"))
        desktopVersion = changes["desktop_version"];
    if (changes.contains("oauth_access_denied"))
        oauthAccessDenied = changes["oauth_access_denied"];
    if (changes.contains("storage_sink"))
        storageSink = changes["storage_sink"];
    if (changes.contains("presign_expires_in")) {
        presignLifetime = std::chrono::seconds(changes["presign_expires_in"].get<std::int64_t>());
    }
}

}  // namespace tandrel::standin
