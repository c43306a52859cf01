#pragma once

#include "av_handles.h"

namespace tandrel {

// Turns grabbed pictures into the encoder's yuv420p frames. H.264 in 4:2:0 needs even sides,
// so an odd last column or row is left out. The file keeps the first picture's size: a picture
// of another size (a window resized while a stream records it) is scaled into it, keeping its
// proportions, with black bars.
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
    // The same for a picture of pictureWidth x pictureHeight pixels in the source's format.
    AVFrame* convert(const AVPacket& packet, int64_t pictureId, int pictureWidth,
                     int pictureHeight);

  private:
    // The scaler into the file's size, made for `sourceWidth` x `sourceHeight` pictures.
    av::SwsContextPtr makeScaler(int sourceWidth, int sourceHeight, int width, int height) const;
    bool scaleInto(AVFrame* source, int pictureWidth, int pictureHeight);
    void fillBlack();

    int sourceWidth_;
    int sourceHeight_;
    AVPixelFormat sourceFormat_;
    int width_;
    int height_;
    av::SwsContextPtr scaler_;
    // For pictures of another size: the scaler, the size it was made for and where the
    // picture lands in the frame.
    av::SwsContextPtr fitScaler_;
    int fitSourceWidth_ = 0;
    int fitSourceHeight_ = 0;
    int fitX_ = 0;
    int fitY_ = 0;
    int fitWidth_ = 0;
    int fitHeight_ = 0;
    av::FramePtr frame_;
    int64_t convertedId_ = -1;  // the picture in frame_, -1 when not known
};

}  // namespace tandrel
