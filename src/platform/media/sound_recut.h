#pragma once

#include <functional>

#include "platform/media/av_handles.h"

namespace tandrel {

// The sound of a trimmed recording: the input's sound decoded, cut to the sample and encoded
// again as AAC. An AAC packet holds 1024 samples and each depends on the one before it, so a
// copied cut could only fall on packet edges and would start with a damaged packet; encoding
// the sound again is cheap next to the picture and keeps it in step with the first picture.
class SoundRecut {
  public:
    using Writer = std::function<void(AVPacket*)>;

    // Adds the AAC stream to `output` (before its header is written). The part kept is from
    // `from` up to `to`, in microseconds of the input's timeline; it starts at 0 in the output.
    SoundRecut(const AVStream& input, AVFormatContext* output, int64_t from, int64_t to);

    const AVStream& outputStream() const { return *output_; }
    // Takes one packet of the input's sound stream, in reading order.
    void feed(const AVPacket* packet, const Writer& write);
    // Encodes what is left; no packet is fed after this.
    void finish(const Writer& write);
    // True once a packet past the end of the kept part has been fed.
    bool isDone() const { return done_; }

  private:
    void decoded(const AVFrame& frame, const Writer& write);
    void encodeFrom(bool all, const Writer& write);
    void drain(const Writer& write);

    const AVStream& input_;
    AVStream* output_ = nullptr;
    media::CodecPtr decoder_;
    media::CodecPtr encoder_;
    media::SwrPtr converter_;
    media::FifoPtr fifo_;
    media::FramePtr frame_;
    media::FramePtr converted_;
    media::PacketPtr packet_;
    int64_t firstSample_ = 0;
    int64_t endSample_ = 0;
    int64_t nextPts_ = 0;
    bool done_ = false;
};

}  // namespace tandrel
