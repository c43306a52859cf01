#pragma once

#include <chrono>
#include <cstdint>

namespace tandrel {

// Microseconds of CLOCK_MONOTONIC (steady_clock), the clock of av_gettime_relative(): the
// picture's frames and the sound's chunks are stamped with it.
inline int64_t monotonicNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace tandrel
