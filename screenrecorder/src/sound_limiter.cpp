#include "sound_limiter.h"

#include <algorithm>
#include <cmath>

namespace tandrel {

namespace {

// About 200 ms from a deep cut back to unity at 48 kHz.
constexpr float kRelease = 1.0f / 9600.0f;

}  // namespace

float SoundLimiter::process(float* samples, size_t frames) {
    float peak = 0;
    for (size_t i = 0; i < frames; ++i) {
        float& left = samples[2 * i];
        float& right = samples[2 * i + 1];
        const float loudest = std::max(std::fabs(left), std::fabs(right));
        const float needed = loudest > kCeiling ? kCeiling / loudest : 1.0f;
        gain_ = std::min(needed, std::min(1.0f, gain_ + kRelease));
        left *= gain_;
        right *= gain_;
        peak = std::max(peak, loudest * gain_);
    }
    return peak;
}

}  // namespace tandrel
