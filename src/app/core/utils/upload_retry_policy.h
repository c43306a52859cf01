#pragma once

#include <QtGlobal>

namespace tandrel {

// When an upload is tried again: passing failures (no connection, time-outs, a dropped
// connection, 5xx, 408 and 429) wait 2, 4, 8… seconds with jitter, capped at five minutes, for
// at most kMaxTries tries; other refusals are final.
class UploadRetryPolicy {
  public:
    static constexpr int kMaxTries = 8;
    static constexpr qint64 kCapMs = 5 * 60 * 1000;

    enum class Verdict { retry, fail, signIn };

    // The wait after the `failedTries`-th failed try (1 for the first), with `jitter` in [0, 1)
    // spreading it over ±20 % so that many clients do not come back at the same moment.
    static qint64 delayMs(int failedTries, double jitter);
    // Whether another try is allowed after `failedTries` failed ones.
    static bool mayRetry(int failedTries) { return failedTries < kMaxTries; }
    // What an HTTP answer other than success means for the record.
    static Verdict forStatus(int status);
};

}  // namespace tandrel
