#include "sound_aligner.h"

#include <algorithm>
#include <cmath>

#include "libload/ffmpeg_api.h"
#include "recorder_error.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

namespace {

constexpr int kRate = SoundCapture::kRate;
constexpr int kChannels = SoundCapture::kChannels;
// Beyond this the source stalled or skipped: silence or a cut rather than a stretch.
constexpr int64_t kJumpFrames = kRate / 5;
// Where the sound is, is measured over windows of two seconds; a window's correction is
// spread over the next and stays under 0.2 %: a pitch change nobody hears, and ten times the
// drift of a poor sound card.
constexpr int kWindowFrames = 2 * kRate;
constexpr int kMaxCorrection = kWindowFrames / 500;

}  // namespace

SoundAligner::SoundAligner() {
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    int result = ffmpeg().swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_FLT, kRate,
                                              &stereo, AV_SAMPLE_FMT_FLT, kRate, 0, nullptr);
    if (result >= 0) {
        // The rate stays, so the resampler must be asked for: it does the small stretches.
        ffmpeg().av_opt_set_int(resampler_, "swr_flags", SWR_FLAG_RESAMPLE, 0);
        result = ffmpeg().swr_init(resampler_);
    }
    if (result < 0) {
        ffmpeg().swr_free(&resampler_);
        throw RecorderError(recorder_error::kRecordingFailed,
                            QString("cannot open the sound resampler: %1").arg(ffmpegErrorText(result)));
    }
}

SoundAligner::~SoundAligner() {
    ffmpeg().swr_free(&resampler_);
}

int64_t SoundAligner::frameAt(int64_t monotonicUs) const {
    return (monotonicUs - originUs_) * kRate / 1000000;
}

void SoundAligner::push(const SoundChunk& chunk) {
    const float* samples = chunk.samples.data();
    int64_t frames = int64_t(chunk.samples.size()) / kChannels;
    const int64_t belongs = frameAt(chunk.firstSampleUs);
    const int64_t lands = end() + ffmpeg().swr_get_delay(resampler_, kRate) - skipFrames_;
    if (!started_) {
        // The first chunk is placed where it belongs; later ones follow it sample by sample.
        started_ = true;
        jump(belongs - lands);
    } else {
        // A chunk can arrive late (servers deliver in blocks, in bursts under load) but never
        // before it was captured: the least late chunk of a window shows where the sound is.
        windowGap_ = std::min(windowGap_, belongs - lands);
        windowFrames_ += frames;
        if (windowFrames_ >= kWindowFrames) {
            correct(windowGap_);
            windowGap_ = INT64_MAX;
            windowFrames_ = 0;
        }
    }
    const int64_t skip = std::min(skipFrames_, frames);
    skipFrames_ -= skip;
    samples += skip * kChannels;
    frames -= skip;
    if (frames > 0) {
        resample(samples, int(frames));
    }
}

void SoundAligner::correct(int64_t gap) {
    if (std::abs(gap) > kJumpFrames) {
        ffmpeg().swr_set_compensation(resampler_, 0, 0);
        jump(gap);
        return;
    }
    const int delta = int(std::clamp<int64_t>(gap, -kMaxCorrection, kMaxCorrection));
    ffmpeg().swr_set_compensation(resampler_, delta, kWindowFrames);
}

void SoundAligner::jump(int64_t frames) {
    if (frames > 0) {
        appendSilence(frames);
    } else {
        skipFrames_ += -frames;
    }
}

void SoundAligner::resample(const float* samples, int frames) {
    const int room = frames + kMaxCorrection + 256;
    converted_.resize(size_t(room) * kChannels);
    auto* out = reinterpret_cast<uint8_t*>(converted_.data());
    const auto* in = reinterpret_cast<const uint8_t*>(samples);
    const int made = ffmpeg().swr_convert(resampler_, &out, room, &in, frames);
    if (made > 0) {
        ready_.insert(ready_.end(), converted_.begin(), converted_.begin() + made * kChannels);
    }
}

void SoundAligner::appendSilence(int64_t frames) {
    ready_.insert(ready_.end(), size_t(frames) * kChannels, 0.0f);
}

void SoundAligner::fillSilenceTo(int64_t frame) {
    if (frame > end()) {
        appendSilence(frame - end());
    }
}

void SoundAligner::mixInto(float* mix, int64_t frames, float gain) {
    const size_t count = size_t(std::min(frames, end() - readFrame_)) * kChannels;
    for (size_t i = 0; i < count; ++i) {
        mix[i] += ready_[i] * gain;
    }
    ready_.erase(ready_.begin(), ready_.begin() + count);
    readFrame_ += int64_t(count) / kChannels;
}

}  // namespace tandrel
