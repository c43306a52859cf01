#pragma once

#include <QByteArray>
#include <QImage>

namespace tandrel {

// Writes PNG files fast: 8-bit RGB when the picture is opaque, RGBA otherwise, each row with
// the filter that leaves the least to compress, then one whole-buffer DEFLATE pass (libdeflate).
// For screenshots this is several times faster than QImageWriter's zlib and a little smaller.
class PngEncoder {
  public:
    // 1 = fastest … 12 = smallest. 6 gives zlib's best sizes at a fraction of its time.
    static constexpr int kDefaultLevel = 6;

    // The PNG bytes, or empty when the image is null or memory runs out.
    static QByteArray encode(const QImage& image, int level = kDefaultLevel);
};

}  // namespace tandrel
