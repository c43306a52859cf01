#include "sound_capture.h"

#include <algorithm>
#include <cmath>

#include "monotonic_clock.h"
#include "recorder_error.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

namespace {

// A recording that stops taking sound (its picture ended) must not pile it up without end.
constexpr size_t kMaxBufferedSamples = size_t(SoundCapture::kRate) * SoundCapture::kChannels * 10;
constexpr int kFragmentMs = 20;
constexpr int64_t kMaxLatencyUs = 5000000;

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

void SoundCapture::onTimingUpdate(pa_stream*, int, void* self) {
    // A failed report leaves the last one, the best figure there is.
    static_cast<SoundCapture*>(self)->startTiming();
}

void SoundCapture::startTiming() {
    timing_ = Timing::Known;
    if (!untimed_.empty()) {
        placeUntimed(monotonicNowUs() - latencyUs());
    }
}

int64_t SoundCapture::latencyUs() {
    const pa_timing_info* info = pulse().pa_stream_get_timing_info(stream_);
    if (info == nullptr || info->read_index_corrupt || info->write_index_corrupt) {
        return latencyUs_;
    }
    // At the report the newest sample had just left the source, the source's latency after
    // its capture, with write - read bytes still to read before it; since then, time passed.
    constexpr int64_t kBytesPerSecond = int64_t(kRate) * kChannels * sizeof(float);
    const int64_t latency = int64_t(pulse().pa_timeval_age(&info->timestamp)) +
                            int64_t(info->source_usec) +
                            (info->write_index - info->read_index) * 1000000 / kBytesPerSecond;
    // Sound delivered in blocks can seem captured a little ahead. Outputs without a card start
    // with seconds of latency; beyond that the figure is no capture time.
    latencyUs_ = std::clamp<int64_t>(latency, 0, kMaxLatencyUs);
    return latencyUs_;
}

void SoundCapture::read() {
    // A stream's first timing report is made when it connects, before its sound flows: the
    // wait until the first sample reads as hundreds of milliseconds of latency. Sound is stamped
    // once a report made while it flows has come (one round trip).
    if (timing_ == Timing::Unasked) {
        timing_ = Timing::Asked;
        pa_operation* update =
            pulse().pa_stream_update_timing_info(stream_, &SoundCapture::onTimingUpdate, this);
        if (update != nullptr) {
            pulse().pa_operation_unref(update);
        } else {
            startTiming();
        }
    }
    // A server that does not answer in a second: its first report it is.
    if (timing_ == Timing::Asked && untimedSamples_ >= int64_t(kRate) * kChannels) {
        startTiming();
    }
    const bool timed = timing_ == Timing::Known;
    int64_t firstSampleUs = timed ? monotonicNowUs() - latencyUs() : 0;
    for (;;) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pulse().pa_stream_peek(stream_, &data, &bytes) < 0 || bytes == 0) {
            return;
        }
        size_t count = bytes / sizeof(float);
        count -= count % kChannels;
        SoundChunk chunk{firstSampleUs, {}};
        if (data != nullptr) {
            const auto* samples = static_cast<const float*>(data);
            chunk.samples.assign(samples, samples + count);
        } else {
            // A hole in the server's buffer is silence of that length.
            chunk.samples.assign(count, 0.0f);
        }
        pulse().pa_stream_drop(stream_);
        firstSampleUs += int64_t(count / kChannels) * 1000000 / kRate;
        if (timed) {
            append(std::move(chunk));
        } else {
            untimedSamples_ += int64_t(count);
            untimed_.push_back(std::move(chunk));
        }
    }
}

void SoundCapture::placeUntimed(int64_t nextSampleUs) {
    int64_t firstSampleUs = nextSampleUs - untimedSamples_ / kChannels * 1000000 / kRate;
    for (SoundChunk& chunk : untimed_) {
        chunk.firstSampleUs = firstSampleUs;
        firstSampleUs += int64_t(chunk.samples.size() / kChannels) * 1000000 / kRate;
        append(std::move(chunk));
    }
    untimed_.clear();
    untimedSamples_ = 0;
}

void SoundCapture::append(SoundChunk chunk) {
    float peak = 0;
    for (const float sample : chunk.samples) {
        peak = std::max(peak, std::fabs(sample));
    }
    std::lock_guard guard(mutex_);
    bufferedSamples_ += chunk.samples.size();
    chunks_.push_back(std::move(chunk));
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
