#include "sound_capture.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "recorder_error.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

namespace {

// A recording that stops taking sound (its picture ended) must not pile it up without end.
constexpr size_t kMaxBufferedSamples = size_t(SoundCapture::kRate) * SoundCapture::kChannels * 10;
constexpr int kFragmentMs = 20;
constexpr int64_t kMaxLatencyUs = 5000000;

int64_t monotonicNowUs() {
    // steady_clock is CLOCK_MONOTONIC, the clock of av_gettime_relative().
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SoundCapture::SoundCapture(const QByteArray& source) : connection_("Tandrel recording") {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kRate, kChannels};
    PulseConnection::Lock lock(connection_);
    stream_ = pulse().pa_stream_new(connection_.context(), "Recording", &spec, nullptr);
    if (stream_ == nullptr) {
        throw RecorderError(recorder_error::kSoundUnavailable,
                            QString("cannot open a sound stream: %1").arg(connection_.lastError()));
    }
    pulse().pa_stream_set_state_callback(stream_, &SoundCapture::onStreamState, this);
    pulse().pa_stream_set_read_callback(stream_, &SoundCapture::onRead, this);
    pa_buffer_attr buffer{};
    buffer.maxlength = uint32_t(-1);
    buffer.fragsize = uint32_t(kRate * kChannels * sizeof(float) * kFragmentMs / 1000);
    // Not moved to another source when this one goes away: the member hears in the file what
    // was chosen or silence, never another microphone.
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE |
                                         PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_DONT_MOVE);
    const QByteArray name = source;
    bool ready = pulse().pa_stream_connect_record(
                     stream_, name.isEmpty() ? nullptr : name.constData(), &buffer, flags) >= 0;
    while (ready) {
        const pa_stream_state_t state = pulse().pa_stream_get_state(stream_);
        if (state == PA_STREAM_READY) {
            break;
        }
        ready = PA_STREAM_IS_GOOD(state);
        if (ready) {
            connection_.wait();
        }
    }
    if (!ready) {
        const QString why = connection_.lastError();
        pulse().pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pulse().pa_stream_set_read_callback(stream_, nullptr, nullptr);
        pulse().pa_stream_unref(stream_);
        stream_ = nullptr;
        throw RecorderError(recorder_error::kSoundUnavailable,
                            QString("cannot record from the sound source %1: %2")
                                .arg(name.isEmpty() ? QString("(default)") : QString(name), why));
    }
}

SoundCapture::~SoundCapture() {
    PulseConnection::Lock lock(connection_);
    if (stream_ != nullptr) {
        pulse().pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pulse().pa_stream_set_read_callback(stream_, nullptr, nullptr);
        pulse().pa_stream_disconnect(stream_);
        pulse().pa_stream_unref(stream_);
    }
}

void SoundCapture::onStreamState(pa_stream* stream, void* self) {
    auto* capture = static_cast<SoundCapture*>(self);
    if (!PA_STREAM_IS_GOOD(pulse().pa_stream_get_state(stream))) {
        capture->lost_ = true;
    }
    capture->connection_.signal();
}

void SoundCapture::onRead(pa_stream*, size_t, void* self) {
    static_cast<SoundCapture*>(self)->read();
}

void SoundCapture::read() {
    pa_usec_t latency = 0;
    int negative = 0;
    if (pulse().pa_stream_get_latency(stream_, &latency, &negative) == 0) {
        // Sound rendered ahead (a negative latency) shows no picture yet. Outputs without a
        // card start with seconds of latency; beyond that the figure is no capture time.
        latencyUs_ = negative ? 0 : std::min<int64_t>(int64_t(latency), kMaxLatencyUs);
    }
    // The oldest unread sample was captured one latency ago; the following ones follow it
    // sample by sample.
    int64_t firstSampleUs = monotonicNowUs() - latencyUs_;
    for (;;) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pulse().pa_stream_peek(stream_, &data, &bytes) < 0 || bytes == 0) {
            return;
        }
        const size_t count = bytes / sizeof(float);
        if (data != nullptr) {
            append(firstSampleUs, static_cast<const float*>(data), count);
        } else {
            // A hole in the server's buffer is silence of that length.
            const std::vector<float> silence(count, 0.0f);
            append(firstSampleUs, silence.data(), count);
        }
        pulse().pa_stream_drop(stream_);
        firstSampleUs += int64_t(count / kChannels) * 1000000 / kRate;
    }
}

void SoundCapture::append(int64_t firstSampleUs, const float* samples, size_t count) {
    count -= count % kChannels;
    float peak = 0;
    for (size_t i = 0; i < count; ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    std::lock_guard guard(mutex_);
    chunks_.push_back(SoundChunk{firstSampleUs, std::vector<float>(samples, samples + count)});
    bufferedSamples_ += count;
    while (bufferedSamples_ > kMaxBufferedSamples && chunks_.size() > 1) {
        bufferedSamples_ -= chunks_.front().samples.size();
        chunks_.erase(chunks_.begin());
    }
    peak_ = std::max(peak_, std::min(peak, 1.0f));
}

std::vector<SoundChunk> SoundCapture::take() {
    std::lock_guard guard(mutex_);
    bufferedSamples_ = 0;
    return std::exchange(chunks_, {});
}

float SoundCapture::takePeak() {
    std::lock_guard guard(mutex_);
    return std::exchange(peak_, 0.0f);
}

}  // namespace tandrel
