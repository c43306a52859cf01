#pragma once

#include <cstdint>
#include <vector>

#include "sound_capture.h"

namespace tandrel {

// The recording's own clock: monotonic time with the paused stretches left out, so what
// follows a pause continues where the recording stopped. Used by the recording's thread only.
class PauseClock {
  public:
    void pause(int64_t monotonicUs);
    void resume(int64_t monotonicUs);
    bool paused() const { return !pauses_.empty() && pauses_.back().end == kOpen; }

    // The recording time of a monotonic time; a time inside a pause is that pause's start.
    int64_t toRecording(int64_t monotonicUs) const;
    // The parts of a chunk of sound captured outside the pauses, stamped in recording time.
    std::vector<SoundChunk> recordedParts(SoundChunk chunk) const;

  private:
    static constexpr int64_t kOpen = INT64_MAX;
    struct Span {
        int64_t start;
        int64_t end;  // kOpen while it lasts
    };
    std::vector<Span> pauses_;
};

}  // namespace tandrel
