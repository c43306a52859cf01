#pragma once

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "pulse_connection.h"

namespace tandrel {

// Sound as the server delivers it, interleaved stereo float at the recording's rate.
struct SoundChunk {
    // When the first sample was captured, in microseconds of the monotonic clock (the clock
    // the picture's frames are stamped with).
    int64_t firstSampleUs = 0;
    std::vector<float> samples;
};

// One source of the sound server read on the server connection's own thread. The data waits
// here until the recording takes it.
class SoundCapture {
  public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    // source: a source name of the server, "@DEFAULT_MONITOR@" for the desktop's sound, or
    // empty for the default source. Throws RecorderError (SOUND_UNAVAILABLE).
    explicit SoundCapture(const QByteArray& source);
    ~SoundCapture();

    SoundCapture(const SoundCapture&) = delete;
    SoundCapture& operator=(const SoundCapture&) = delete;

    // Everything captured since the last call.
    std::vector<SoundChunk> take();
    // True once the source went away (unplugged, the server stopped); nothing comes after.
    bool lost() const { return lost_; }
    // The highest sample level since the last call, 0 to 1.
    float takePeak();

  private:
    static void onStreamState(pa_stream* stream, void* self);
    static void onRead(pa_stream* stream, size_t bytes, void* self);
    static void onTimingUpdate(pa_stream* stream, int success, void* self);
    void read();
    // How long ago the oldest unread sample was captured, by the server's last timing report.
    int64_t latencyUs();
    void startTiming();
    // Stamps the sound read before the timing was known: it ends where `nextSampleUs` begins.
    void placeUntimed(int64_t nextSampleUs);
    void append(SoundChunk chunk);

    PulseConnection connection_;
    pa_stream* stream_ = nullptr;
    int64_t latencyUs_ = 0;
    // Touched on the connection's thread only.
    enum class Timing { Unasked, Asked, Known };
    Timing timing_ = Timing::Unasked;
    std::vector<SoundChunk> untimed_;
    int64_t untimedSamples_ = 0;

    std::mutex mutex_;
    std::vector<SoundChunk> chunks_;
    size_t bufferedSamples_ = 0;
    float peak_ = 0;
    std::atomic<bool> lost_ = false;
};

}  // namespace tandrel
