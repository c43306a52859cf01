#pragma once

#include <functional>

#include "av_handles.h"
#include "h264_mp4_writer.h"

namespace tandrel {

// AAC (FFmpeg's own encoder), 48 kHz stereo at 128 kb/s, as a stream of the recording's file.
class AacEncoder : public Mp4ExtraStream {
  public:
    static constexpr int kRate = 48000;
    static constexpr int kBitRate = 128000;

    // Throws RecorderError.
    AacEncoder();

    void addStreamTo(AVFormatContext* muxer) override;

    // Encodes interleaved stereo float frames; whole encoder frames are encoded at once, the
    // rest waits for more. Throws RecorderError.
    void write(const float* samples, int64_t frames, H264Mp4Writer& writer);
    // Encodes what waits and drains the encoder.
    void finish(H264Mp4Writer& writer);

    int64_t framesWritten() const { return framesWritten_; }

  private:
    void encodePending(int frames, H264Mp4Writer& writer);
    void drain(H264Mp4Writer& writer);

    av::CodecContextPtr encoder_;
    av::FramePtr frame_;
    av::PacketPtr packet_;
    AVStream* stream_ = nullptr;
    std::vector<float> pending_;
    int64_t framesWritten_ = 0;
};

}  // namespace tandrel
