#pragma once

#include <QImage>
#include <QString>

namespace tandrel {

// Saves screenshots as PNG, fast: zlib level 1, which on screen content takes about two thirds
// of the time of Qt's default level for about an eighth more bytes.
class PngFileWriter {
  public:
    // Qt maps a PNG "quality" q to zlib level (100 - q) * 9 / 91; 80 gives level 1.
    static constexpr int kQuality = 80;

    // Writes the image at the path, creating its folder. The file appears complete or not at
    // all. Answers the reason of a failure, or an empty text. Safe on any thread.
    static QString write(const QImage& image, const QString& path);
};

}  // namespace tandrel
