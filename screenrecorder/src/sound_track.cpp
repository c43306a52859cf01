#include "sound_track.h"

#include <algorithm>

namespace tandrel {

namespace {

// How far behind the clock a lost source's silence runs: the live sources' latest chunks
// are about this late.
constexpr int64_t kSilenceLagFrames = SoundCapture::kRate / 10;

// A live source further behind the clock than this has stalled: it is silent meanwhile, so
// the others' sound does not pile up waiting for it. (Its late sound is then left out.)
constexpr int64_t kStallFrames = SoundCapture::kRate;

// Sound is mixed and encoded in blocks of at most this, so a long gap needs no long buffer.
constexpr int64_t kMixBlockFrames = SoundCapture::kRate;

// The server's name of the monitor of its default output.
constexpr char kDesktopSource[] = "@DEFAULT_MONITOR@";

}  // namespace

SoundTrack::SoundTrack(const SoundRequest& request) {
    if (request.wantsMicrophone()) {
        sources_.push_back(
            std::make_unique<Source>(std::make_unique<SoundCapture>(request.microphone)));
    }
    if (request.wantsDesktop()) {
        sources_.push_back(
            std::make_unique<Source>(std::make_unique<SoundCapture>(QByteArray(kDesktopSource))));
    }
}

SoundTrack::~SoundTrack() = default;

void SoundTrack::setOrigin(int64_t originUs) {
    for (const auto& source : sources_) {
        source->aligner.setOrigin(originUs);
    }
}

std::vector<SoundChunk> SoundTrack::takeRecorded(SoundCapture& capture) const {
    std::vector<SoundChunk> taken = capture.take();
    if (!pauses_) {
        return taken;
    }
    std::vector<SoundChunk> recorded;
    for (SoundChunk& chunk : taken) {
        for (SoundChunk& part : pauses_->recordedParts(std::move(chunk))) {
            recorded.push_back(std::move(part));
        }
    }
    return recorded;
}

void SoundTrack::collect(int64_t nowUs) {
    for (const auto& source : sources_) {
        for (const SoundChunk& chunk : takeRecorded(*source->capture)) {
            source->aligner.push(chunk);
        }
        const int64_t now = source->aligner.frameAt(nowUs);
        if (source->capture->lost()) {
            sourceLost_ = true;
            source->aligner.fillSilenceTo(now - kSilenceLagFrames);
        } else {
            source->aligner.fillSilenceTo(now - kStallFrames);
        }
    }
}

void SoundTrack::pump(H264Mp4Writer& writer, int64_t nowUs) {
    collect(nowUs);
    // Never ahead of the clock: the picture's end cuts what lies beyond, and encoded sound
    // cannot be taken back.
    int64_t ready = sources_.front()->aligner.frameAt(nowUs) - kSilenceLagFrames;
    for (const auto& source : sources_) {
        ready = std::min(ready, source->aligner.end());
    }
    mixTo(writer, ready);
}

void SoundTrack::mixTo(H264Mp4Writer& writer, int64_t frame) {
    const float gain = sources_.size() > 1 ? kMixGain : 1.0f;
    while (mixedTo_ < frame) {
        const int64_t frames = std::min(frame - mixedTo_, kMixBlockFrames);
        mix_.assign(size_t(frames) * SoundCapture::kChannels, 0.0f);
        for (const auto& source : sources_) {
            source->aligner.mixInto(mix_.data(), frames, gain);
        }
        const float peak = limiter_.process(mix_.data(), size_t(frames));
        float seen = level_.load();
        while (peak > seen && !level_.compare_exchange_weak(seen, peak)) {
        }
        encoder_.write(mix_.data(), frames, writer);
        mixedTo_ += frames;
    }
}

void SoundTrack::finish(H264Mp4Writer& writer, int64_t endFrame) {
    for (const auto& source : sources_) {
        for (const SoundChunk& chunk : takeRecorded(*source->capture)) {
            // Sound from after the picture's end is left out before it is placed: placing it
            // would first fill the time up to it with silence.
            if (source->aligner.frameAt(chunk.firstSampleUs) < endFrame) {
                source->aligner.push(chunk);
            }
        }
        source->aligner.fillSilenceTo(endFrame);
    }
    mixTo(writer, endFrame);
    encoder_.finish(writer);
}

}  // namespace tandrel
