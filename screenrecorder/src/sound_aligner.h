#pragma once

#include <cstdint>
#include <vector>

#include "sound_capture.h"

struct SwrContext;

namespace tandrel {

// Places one source's sound on the recording's timeline (frame 0 = the first picture), with
// its sample clock pulled onto the picture's clock: the gap between where a chunk was captured
// and where it lands is measured and taken up by resampling by that small rate, not by dropping
// chunks. Only jumps (a stall, a source that stopped) are filled with silence or cut.
// Chunk times are the server's: arrival less the latency it reports, never negative (sound
// rendered ahead is placed when it arrives).
class SoundAligner {
  public:
    SoundAligner();
    ~SoundAligner();
    SoundAligner(const SoundAligner&) = delete;
    SoundAligner& operator=(const SoundAligner&) = delete;

    // Monotonic microseconds of timeline frame 0; sound before it is left out.
    void setOrigin(int64_t originUs) { originUs_ = originUs; }
    void push(const SoundChunk& chunk);
    // Adds silence up to timeline frame `frame` (a source gone quiet for good).
    void fillSilenceTo(int64_t frame);
    // Timeline frame just after the last one ready.
    int64_t end() const { return readFrame_ + int64_t(ready_.size()) / SoundCapture::kChannels; }
    // Timeline frame of a monotonic time.
    int64_t frameAt(int64_t monotonicUs) const;
    // Adds the next `frames` frames times `gain` into `mix` and lets go of them.
    void mixInto(float* mix, int64_t frames, float gain);

  private:
    void appendSilence(int64_t frames);
    // Takes up a measured gap: by resampling when small, by a jump when not.
    void correct(int64_t gap);
    // Moves the sound by `frames`: later with silence, earlier by leaving out what comes.
    void jump(int64_t frames);
    void resample(const float* samples, int frames);

    SwrContext* resampler_ = nullptr;
    int64_t originUs_ = 0;
    bool started_ = false;
    // Of the current window: the least (where a chunk belongs minus where it lands), and
    // its length.
    int64_t windowGap_ = INT64_MAX;
    int64_t windowFrames_ = 0;
    int64_t skipFrames_ = 0;  // still to be left out
    int64_t readFrame_ = 0;  // timeline frame of ready_[0]
    std::vector<float> ready_;
    std::vector<float> converted_;
};

}  // namespace tandrel
