/*
 * Computes upload waits and sorts HTTP refusals into verdicts, keeping no state.
 */
#include "app/core/utils/upload_retry_policy.h"

#include <algorithm>
#include <cmath>

namespace tandrel {

qint64 UploadRetryPolicy::delayMs(int failedTries, double jitter) {
    const int exponent = std::clamp(failedTries, 1, 20);
    const double base = std::min<double>(double(kCapMs), 1000.0 * std::pow(2.0, exponent));
    // Jitter 0 gives 0.8 and 0.5 gives 1.0: the third failure waits 6400 or 8000 ms.
    const double spread = 0.8 + 0.4 * std::clamp(jitter, 0.0, 1.0);
    // Capped again, as the spread can lift 256000 ms to 307200.
    return std::min<qint64>(kCapMs, qint64(std::llround(base * spread)));
}

UploadRetryPolicy::Verdict UploadRetryPolicy::forStatus(int status) {
    if (status == 401) {
        return Verdict::signIn;
    }
    if (status == 408 || status == 429 || (status >= 500 && status <= 599)) {
        return Verdict::retry;
    }
    return Verdict::fail;
}

}  // namespace tandrel
