#pragma once

#include "av_handles.h"

namespace tandrel {

// Turns grabbed pictures into the encoder's yuv420p frames. H.264 in 4:2:0 needs even sides,
// so an odd last column or row is left out.
class FrameConverter {
  public:
    // Throws RecorderError when the picture is too small or the format cannot be converted.
    FrameConverter(int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat);

    int width() const { return width_; }
    int height() const { return height_; }

    // Converts one tightly packed picture; nullptr when the packet is shorter than a picture.
    // The frame stays owned by the converter and is overwritten by the next call. A picture of
    // the same `pictureId` (FrameSource::pictureId) as the last one converted is not converted
    // again.
    AVFrame* convert(const AVPacket& packet, int64_t pictureId);

  private:
    int sourceWidth_;
    int sourceHeight_;
    AVPixelFormat sourceFormat_;
    int width_;
    int height_;
    av::SwsContextPtr scaler_;
    av::FramePtr frame_;
    int64_t convertedId_ = -1;  // the picture in frame_, -1 when not known
};

}  // namespace tandrel
