#pragma once

#include <QByteArray>

#include <cstdint>

namespace tandrel {

// Joins freshly encoded H.264 pictures to pictures copied from an MP4. The file keeps the
// original parameter sets in its sample description; the new encoder's own sets travel inside
// its first picture, and the first copied keyframe after it carries the original sets again
// so that decoding switches back.
class H264Splice {
  public:
    // `extradata` is the MP4 track's avcC record; isValid() is false for anything else.
    H264Splice(const uint8_t* extradata, int size);

    bool isValid() const { return lengthSize_ > 0; }
    // The original parameter sets, as the track's samples frame them.
    const QByteArray& parameterSets() const { return parameterSets_; }
    // An encoder's Annex B output (start codes) framed as the track's samples.
    QByteArray fromAnnexB(const uint8_t* data, int size) const;

  private:
    void appendUnit(QByteArray& out, const uint8_t* unit, int size) const;

    int lengthSize_ = 0;
    QByteArray parameterSets_;
};

}  // namespace tandrel
