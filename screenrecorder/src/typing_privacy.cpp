/*
 * Holds one process-wide flag that setHidden writes and hidden reads, atomically across threads.
 */
#include "screenrecorder/typing_privacy.h"

#include <atomic>

namespace tandrel {

namespace {
std::atomic<bool> hiddenNow = false;
}

void TypingPrivacy::setHidden(bool hidden) {
    hiddenNow = hidden;
}

bool TypingPrivacy::hidden() {
    return hiddenNow;
}

}  // namespace tandrel
