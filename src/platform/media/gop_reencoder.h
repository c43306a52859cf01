#pragma once

#include <vector>

#include "platform/media/av_handles.h"

namespace tandrel {

class H264Splice;

// Encodes part of one closed group of H.264 pictures again with libx264, at the stream's size
// and pixel format, so that a cut can start or end on a picture that is not a keyframe. The
// result's decoding times are the group's own, so it fits between copied groups unchanged.
class GopReencoder {
  public:
    GopReencoder(const AVStream& stream, const H264Splice& splice);

    // `group` holds the packets from a keyframe up to the next, in decoding order. Returns the
    // packets of the pictures shown from `from` up to, not including, `to` (stream time), their
    // data framed as the track's samples.
    std::vector<media::PacketPtr> reencode(const std::vector<media::PacketPtr>& group,
                                           int64_t from, int64_t to) const;

  private:
    media::CodecPtr openEncoder(const AVCodecContext& decoder) const;

    const AVStream& stream_;
    const H264Splice& splice_;
};

}  // namespace tandrel
