#pragma once

#include <cstddef>

namespace tandrel {

// Keeps mixed stereo sound under full scale: the gain drops at once to what the loudest
// sample needs and comes back within a fraction of a second. Sound that never reaches the
// ceiling passes untouched, so one source keeps its level.
class SoundLimiter {
  public:
    // 1 dB below full scale: the encoder's rounding must not push a peak past it.
    static constexpr float kCeiling = 0.891f;

    // Limits interleaved stereo frames in place; answers their peak after limiting.
    float process(float* samples, size_t frames);

  private:
    float gain_ = 1.0f;
};

}  // namespace tandrel
