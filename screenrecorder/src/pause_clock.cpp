/*
 * Translates monotonic times and sound chunks onto a clock that stands still during pauses.
 * pause() and resume() append and close spans, while toRecording() and recordedParts() walk them
 * front to back, so pauses must be reported in rising time order.
 */
#include "pause_clock.h"

#include <algorithm>

namespace tandrel {

void PauseClock::pause(int64_t monotonicUs) {
    if (!paused()) {
        pauses_.push_back({monotonicUs, kOpen});
    }
}

void PauseClock::resume(int64_t monotonicUs) {
    if (paused()) {
        // A resume stamped before its pause gives an empty span; a negative one would make the
        // clock run ahead.
        pauses_.back().end = std::max(monotonicUs, pauses_.back().start);
    }
}

// With a pause from 5 s to 8 s, 4 s stays 4 s, 6 s gives 5 s and 10 s gives 7 s.
int64_t PauseClock::toRecording(int64_t monotonicUs) const {
    int64_t left = 0;
    for (const Span& span : pauses_) {
        if (monotonicUs < span.start) {
            break;
        }
        if (monotonicUs < span.end) {
            return span.start - left;
        }
        left += span.end - span.start;
    }
    return monotonicUs - left;
}

std::vector<SoundChunk> PauseClock::recordedParts(SoundChunk chunk) const {
    constexpr int64_t kRate = SoundCapture::kRate;
    constexpr int64_t kChannels = SoundCapture::kChannels;
    const int64_t frames = int64_t(chunk.samples.size()) / kChannels;
    const int64_t startUs = chunk.firstSampleUs;
    const int64_t endUs = startUs + frames * 1000000 / kRate;
    const auto frameOf = [&](int64_t us) {
        return std::clamp<int64_t>((us - startUs) * kRate / 1000000, 0, frames);
    };
    // A chunk over 0-1000 ms with a pause at 200-500 ms gives 0-200 stamped 0 and 500-1000 stamped
    // 200.
    std::vector<SoundChunk> parts;
    int64_t from = startUs;  // the start of the part not yet looked at
    const auto keep = [&](int64_t to) {
        const int64_t first = frameOf(from);
        const int64_t last = frameOf(to);
        if (last > first) {
            SoundChunk part;
            part.firstSampleUs = toRecording(from);
            part.samples.assign(chunk.samples.begin() + first * kChannels,
                                chunk.samples.begin() + last * kChannels);
            parts.push_back(std::move(part));
        }
    };
    for (const Span& span : pauses_) {
        if (span.end <= from) {
            continue;
        }
        if (span.start >= endUs) {
            break;
        }
        keep(std::max(from, span.start));
        from = std::max(from, span.end);
        // An open pause ends at INT64_MAX, so nothing after its start is kept.
        if (from >= endUs) {
            return parts;
        }
    }
    if (pauses_.empty() || from == startUs) {
        // Untouched by any pause: only moved onto the recording's clock.
        chunk.firstSampleUs = toRecording(startUs);
        parts.push_back(std::move(chunk));
        return parts;
    }
    keep(endUs);
    return parts;
}

}  // namespace tandrel
