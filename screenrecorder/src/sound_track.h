#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "aac_encoder.h"
#include "pause_clock.h"
#include "sound_aligner.h"
#include "sound_capture.h"
#include "sound_limiter.h"
#include "sound_request.h"

namespace tandrel {

// The sound of a recording: its sources captured on the server connection's threads, placed
// on the picture's timeline, mixed and encoded into the file by the recording's thread.
class SoundTrack : public Mp4ExtraStream {
  public:
    // Two sources are mixed 3 dB down each: speech over the desktop's sound keeps its level
    // against it, and the limiter only catches peaks that meet.
    static constexpr float kMixGain = 0.7071f;

    // Opens the sources; throws RecorderError (SOUND_UNAVAILABLE when one cannot be opened).
    explicit SoundTrack(const SoundRequest& request);
    ~SoundTrack() override;

    void addStreamTo(AVFormatContext* muxer) override { encoder_.addStreamTo(muxer); }

    // Monotonic microseconds of the first picture.
    void setOrigin(int64_t originUs);
    // The recording's pauses: sound captured during one is left out, and what follows moves
    // up to where the pause began. Outlives the track.
    void setPauseClock(const PauseClock* clock) { pauses_ = clock; }
    // Encodes what all sources have delivered so far; a lost source continues as silence.
    // `nowUs` is on the recording's clock.
    void pump(H264Mp4Writer& writer, int64_t nowUs);
    // Ends the sound at timeline frame `endFrame` (the picture's end), padded with silence
    // or cut, and drains the encoder.
    void finish(H264Mp4Writer& writer, int64_t endFrame);

    // True once a source went away during the recording.
    bool sourceLost() const { return sourceLost_; }
    // The highest level mixed since the last call, 0 to 1 (any thread).
    float takeLevel() { return level_.exchange(0.0f); }

  private:
    struct Source {
        explicit Source(std::unique_ptr<SoundCapture> opened) : capture(std::move(opened)) {}
        std::unique_ptr<SoundCapture> capture;
        SoundAligner aligner;
    };

    void collect(int64_t nowUs);
    // The chunks a source delivered, on the recording's clock.
    std::vector<SoundChunk> takeRecorded(SoundCapture& capture) const;
    void mixTo(H264Mp4Writer& writer, int64_t frame);

    std::vector<std::unique_ptr<Source>> sources_;
    const PauseClock* pauses_ = nullptr;
    AacEncoder encoder_;
    SoundLimiter limiter_;
    int64_t mixedTo_ = 0;
    std::vector<float> mix_;
    std::atomic<bool> sourceLost_ = false;
    std::atomic<float> level_ = 0.0f;
};

}  // namespace tandrel
